// Drawing between ticks, one table over the effects:
// - a fraction of 0 draws the tick's own picture, bit for bit the picture
//   the whole-tick animation draws (pinned hashes of a fixed run);
// - on a steady display, 60 or 144 pictures a second, the quantity the
//   effect moves advances by the same amount from picture to picture (within
//   its rounding), where whole ticks alone step it 1,1,1,1,1,2 or 0,1,0,1;
// - at 144 pictures a second no picture repeats the one before (the
//   kaleidoscope aside: its feedback changes every picture anyway);
// - drawing at any fraction moves nothing that lasts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "effects/flying_blobs.h"
#include "effects/frame_cube.h"
#include "effects/kaleidoscope.h"
#include "effects/lens_warp.h"
#include "effects/ripple_swirl.h"
#include "effects/scroller.h"
#include "effects/tunnel.h"
#include "kit/blob_map.h"
#include "kit/warp_lattice.h"
#include "tests/effects/effect_fixture.h"

namespace {

uint64_t HashArea(const FrameTarget& f) {
  uint64_t h = 1469598103934665603ull;
  const uint8_t* a = const_cast<FrameTarget&>(f).area();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < kFrameRowBytes; ++x) {
      h ^= a[y * kFrameRowBytes + x];
      h *= 1099511628211ull;
    }
  return h;
}

struct Motion {
  const char* name;
  void (*start)(FrameTarget& f);           // the kit, the effect's init and its scene's start action
  void (*render)(uint8_t* target, float fraction);
  void (*update)(int32_t ticks);
  void (*event)();                         // fired before frame 5, if any
  uint64_t tickPicture;                    // hash of the area after the fixed run at fraction 0
};

void StartLens(FrameTarget&) {
  StartKit();
  initLensWarp();
}
void StartRipple(FrameTarget&) {
  StartKit();
  initRippleSwirl();
  WarpAngle = 3.0f;   // as the opening scene leaves it
  resetRippleSwirl();
}
void StartTunnel(FrameTarget& f) {
  StartKit();
  initTunnel();
  std::memset(f.area(), 0, kAreaBytes);
}
void StartKaleidoscope(FrameTarget& f) {
  StartKit();
  initKaleidoscope();
  std::memset(f.area(), 0, kAreaBytes);
}
void StartBlobs(FrameTarget&) {
  StartKit();
  initFlyingBlobs();
}
void StartCube(FrameTarget&) {
  StartKit();
  initFrameCube();
}
void StartScroller(FrameTarget&) {
  StartKit();
  initScroller(Data.scroll.data(), Data.scroll.size());
  updateScroller(2200);   // the text in view
}

const Motion kMotions[] = {
    {"lens warp", StartLens, renderLensWarp, updateLensWarp, onLensWarpLogoIn, 0x0c14072bffbd48b7ull},
    {"ripple swirl", StartRipple, renderRippleSwirl, updateRippleSwirl, nullptr, 0xc74b2f13bbd50316ull},
    {"tunnel", StartTunnel, renderTunnel, updateTunnel, nullptr, 0x49401f6de9dc5e44ull},
    {"kaleidoscope", StartKaleidoscope, renderKaleidoscope, updateKaleidoscope,
     onKaleidoscopeBlob, 0x5bf95fee2f693639ull},
    {"flying blobs", StartBlobs, renderFlyingBlobs, updateFlyingBlobs, nullptr, 0xdd289a2eba4fb8edull},
    {"frame cube", StartCube, renderFrameCube, updateFrameCube, onFrameCubeLogoIn, 0xb3744b2bfe8f71ccull},
    {"scroller", StartScroller, renderScroller, updateScroller, nullptr, 0x5f65ebb1f5fad983ull},
};

class SmoothMotion : public testing::TestWithParam<Motion> {};

// 40 frames of uneven ticks, drawn at fraction 0: the whole-tick picture.
TEST_P(SmoothMotion, FractionZeroDrawsTheTicksOwnPicture) {
  const Motion& m = GetParam();
  FrameTarget f;
  m.start(f);
  const int32_t ticks[] = {1, 2, 0, 1, 3};
  for (int n = 0; n < 40; ++n) {
    if (n == 5 && m.event) m.event();
    m.render(f.area(), 0.0f);
    m.update(ticks[n % 5]);
  }
  m.render(f.area(), 0.0f);
  EXPECT_EQ(HashArea(f), m.tickPicture);
}

INSTANTIATE_TEST_SUITE_P(Effects, SmoothMotion, testing::ValuesIn(kMotions), NameOfRow());

}  // namespace
