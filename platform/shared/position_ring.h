// position_ring.h — where the module stood at each rendered frame, so the
// position being heard can be looked up once the output's delay is known.
//
//   PositionRing ring;                       // zeroed state is empty
//   ring.Reset();                            // MusicInit, before rendering starts
//   ring.Publish(framesSoFar, position);     // rendering thread, after each slice
//   MusicPosition now = ring.At(heardFrame); // MusicGetPosition, once per frame
//
// The music stream (platform/shared/music_stream.h) keeps one for the twins that
// play aloud (sdl/, win32/, web/); the virtual twin renders in lockstep and
// reads the position straight from the module.
//
// One writer and one reader, no locks: each entry is a single atomic word
// (the frame count's low 32 bits, then the position's Encode) and the count
// is published with release order. The reader scans back from the newest
// entry and stays well clear of the slots the writer may be rewriting
// meanwhile. Every position is kept whole; frame counts are compared by
// their difference, which is right while the heard frame lies within 2^31
// frames (13 hours at 44100 Hz) of the rendered ones; the output's delay is
// well under a second.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/music_position.h"

class PositionRing {
 public:
  // MusicStream::Reset (MusicInit), before the rendering thread starts:
  // forgets every entry.
  void Reset() { count_.store(0, std::memory_order_relaxed); }

  // Rendering thread (RenderModuleTicks), after each slice, and
  // MusicStream::Play (position 0 at the restart): `frames` rendered so far,
  // then `position`. Only one thread at a time may publish.
  void Publish(uint64_t frames, MusicPosition position) {
    uint64_t n = count_.load(std::memory_order_relaxed);
    ring_[n % kSize].store(Pack(frames, position), std::memory_order_relaxed);
    count_.store(n + 1, std::memory_order_release);
  }

  // MusicStream::HeardPosition (MusicGetPosition, on the main thread): the
  // position of the newest entry at or before `heardFrame` (the oldest entry
  // still kept when all are later; order 0, row 0 when empty).
  MusicPosition At(uint64_t heardFrame) const {
    uint64_t count = count_.load(std::memory_order_acquire);
    MusicPosition position;
    uint64_t oldest = count > kSize - kGuard ? count - (kSize - kGuard) : 0;
    for (uint64_t i = count; i > oldest; --i) {
      uint64_t e = ring_[(i - 1) % kSize].load(std::memory_order_relaxed);
      position = Position(e);
      if (AtOrBefore(e, heardFrame)) break;
    }
    return position;
  }

  // MusicStream::NewestPosition (the sdl/ twin's MusicMixedPosition, for
  // tests): the position after the newest slice (order 0, row 0 when empty).
  MusicPosition Newest() const {
    uint64_t count = count_.load(std::memory_order_acquire);
    return count == 0 ? MusicPosition{}
                      : Position(ring_[(count - 1) % kSize].load(std::memory_order_relaxed));
  }

 private:
  static constexpr uint64_t kSize = 512;
  static constexpr uint64_t kGuard = 8;  // slots the reader leaves to the writer
  static constexpr uint64_t Pack(uint64_t frames, MusicPosition position) {
    return frames << 32 | position.Encode();
  }
  // The entry's frame count is at or before `heardFrame`: their difference,
  // modulo 2^32, read as a signed number.
  static constexpr bool AtOrBefore(uint64_t e, uint64_t heardFrame) {
    return static_cast<int32_t>(static_cast<uint32_t>(heardFrame - (e >> 32))) >= 0;
  }
  static constexpr MusicPosition Position(uint64_t e) {
    return MusicPosition::Decode(static_cast<uint32_t>(e));
  }

  std::atomic<uint64_t> ring_[kSize] = {};
  std::atomic<uint64_t> count_{0};
};
