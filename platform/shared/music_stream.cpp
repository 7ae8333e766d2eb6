// music_stream.cpp — see music_stream.h.
#include "platform/shared/music_stream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shared/module_player.h"
#include "platform/shared/switches.h"

void MusicStream::Reset() {
  playing_.store(false, std::memory_order_relaxed);
  frames_.store(0, std::memory_order_relaxed);
  positions_.Reset();
}

uint32_t MusicStream::Load(ModulePlayer* player, void (*hold)(bool on)) {
  if (!player) return 0;
  // The hold covers only the pointer swap and the play flag, so the renderer sees either the old
  // module or the new one, never a half-made change.
  if (hold) hold(true);
  ModulePlayer* old = player_;
  // Cleared under the hold: the new module stays silent until Play restarts it from order 0.
  playing_.store(false, std::memory_order_release);
  player_ = player;
  if (hold) hold(false);
  // Freed after hold(false): nothing can render the old module any more, and the free does not
  // keep rendering waiting.
  FreeModulePlayer(old);
  return kMusicHandle;
}

bool MusicStream::Play() {
  if (!player_) return false;
  RestartModule(player_);
  // The Play start is kept so ReportHeardAtClose can count from it; publishing order 0, row 0 at
  // that frame gives HeardPosition the start until the first slice ends.
  playStartFrames_ = frames_.load(std::memory_order_relaxed);
  positions_.Publish(playStartFrames_, MusicPosition{});
  // Set last, with release, so a renderer that sees playing true also sees the restarted module
  // and the published start.
  playing_.store(true, std::memory_order_release);
  return true;
}

void MusicStream::Release() {
  // Playing goes false before the free, so the later renders run silent even if they still find a
  // module.
  playing_.store(false, std::memory_order_release);
  FreeModulePlayer(player_);
  player_ = nullptr;
}

uint64_t MusicStream::RenderHeard(int16_t* out, std::size_t frames) {
  uint64_t done = frames_.load(std::memory_order_relaxed);
  if (Playing() && player_) {
    done = RenderModuleTicks(player_, out, frames, done, &positions_);
  } else {
    std::memset(out, 0, frames * 2 * sizeof(int16_t));
    // Silence counts too, so the frame count keeps pace with the output: 512 silent frames move it
    // from 1000 to 1512.
    done += frames;
  }
  frames_.store(done, std::memory_order_release);
  return done;
}

void MusicStream::RenderLockstep(int16_t* out, std::size_t frames) {
  if (Playing() && player_)
    RenderModule(player_, out, frames);
  else
    std::memset(out, 0, frames * 2 * sizeof(int16_t));
}

MusicPosition MusicStream::HeardPosition(uint64_t heardFrame) const {
  return Playing() ? positions_.At(heardFrame) : MusicPosition{};
}

MusicPosition MusicStream::NewestPosition() const {
  return Playing() ? positions_.Newest() : MusicPosition{};
}

MusicPosition MusicStream::LockstepPosition() const {
  return player_ ? ModulePosition(player_) : MusicPosition{};
}

void MusicStream::ReportHeardAtClose(const char* driver, int bufferFrames, uint64_t heardFrame,
                                     int64_t nowNs) const {
  if (!SwitchSet(Switch::kStats) || !Playing()) return;
  const uint64_t written = FramesRendered();
  // Both counts run from the Play start; a heard frame before it prints 0, e.g. heard 1000 with
  // Play at 4096.
  std::fprintf(stderr,
               "qm7: audio driver %s, device buffer %d frames; music heard to frame %llu "
               "(%llu written) at %lld ns when the device closed\n",
               driver, bufferFrames,
               static_cast<unsigned long long>(heardFrame > playStartFrames_ ? heardFrame - playStartFrames_ : 0),
               static_cast<unsigned long long>(written - playStartFrames_), static_cast<long long>(nowNs));
}
