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
  // The geometry the last picture was drawn from (grid vertices, the view,
  // the ring's dots), where the effect keeps it: its change from picture to
  // picture is free of the pixels' rounding. Null: the picture itself.
  std::vector<float> (*geometry)();
};

template <typename T>
std::vector<float> Floats(const T& value) {
  const std::size_t bytes = sizeof value;
  std::vector<float> v(bytes / sizeof(float));
  std::memcpy(v.data(), &value, bytes);
  return v;
}

std::vector<float> LensGeometry() { return Floats(LensWarp.texCoords); }
std::vector<float> RippleGeometry() { return Floats(RippleSwirl.texCoords); }
std::vector<float> TunnelGeometry() { return Floats(Tunnel.view); }
std::vector<float> RingGeometry() { return Floats(Kaleidoscope.flowerPoints); }
std::vector<float> CubeGeometry() { return Floats(FrameCube.view); }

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
    {"lens warp", StartLens, renderLensWarp, updateLensWarp, onLensWarpLogoIn, 0x0c14072bffbd48b7ull, LensGeometry},
    {"ripple swirl", StartRipple, renderRippleSwirl, updateRippleSwirl, nullptr, 0xc74b2f13bbd50316ull, RippleGeometry},
    {"tunnel", StartTunnel, renderTunnel, updateTunnel, nullptr, 0x49401f6de9dc5e44ull, TunnelGeometry},
    {"kaleidoscope", StartKaleidoscope, renderKaleidoscope, updateKaleidoscope,
     onKaleidoscopeBlob, 0x5bf95fee2f693639ull, RingGeometry},
    {"flying blobs", StartBlobs, renderFlyingBlobs, updateFlyingBlobs, nullptr, 0xdd289a2eba4fb8edull, nullptr},
    {"frame cube", StartCube, renderFrameCube, updateFrameCube, onFrameCubeLogoIn, 0xb3744b2bfe8f71ccull, CubeGeometry},
    {"scroller", StartScroller, renderScroller, updateScroller, nullptr, 0x5f65ebb1f5fad983ull, nullptr},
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

// Sum of the differences between two pictures' areas, byte by byte.
double Change(const FrameTarget& a, const FrameTarget& b) {
  const uint8_t* p = const_cast<FrameTarget&>(a).area();
  const uint8_t* q = const_cast<FrameTarget&>(b).area();
  double sum = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < kFrameRowBytes; ++x) sum += std::abs(p[y * kFrameRowBytes + x] - q[y * kFrameRowBytes + x]);
  return sum;
}

// The same for two copies of an effect's geometry.
double Change(const std::vector<float>& a, const std::vector<float>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(static_cast<double>(a[i]) - b[i]);
  return sum;
}

struct Evenness {
  double spread;   // sd / mean of the change from picture to picture
  int repeats;     // pictures identical to the one before
};

// Two seconds of a steady display at `fps`, the ticks and the fraction of
// each picture taken as the frame clock takes them (whole ticks of the time
// since the start, the rest as the fraction; `smooth` false draws at 0).
// The kaleidoscope's target is cleared before each picture, so only what
// moves by the tick (its ring) is drawn, not its feedback. No event fires:
// the glows they start step in whole levels. The pictures of the first two
// ticks are left out: an effect starts with what its first tick derives
// already in place, so that tick moves nothing (the ripple swirl does so at
// each of its scenes, whole ticks or not).
Evenness Measure(const Motion& m, int fps, bool smooth) {
  FrameTarget f;
  m.start(f);
  const bool clear = m.render == renderKaleidoscope;
  std::vector<double> changes;
  int repeats = 0;
  FrameTarget previous = f;
  std::vector<float> previousGeometry;
  double lastWhole = 0;
  double fraction = 0;
  for (int n = 1; n <= 2 * fps; ++n) {
    if (clear) std::memset(f.area(), 0, kAreaBytes);
    m.render(f.area(), smooth ? static_cast<float>(fraction) : 0.0f);
    const std::vector<float> geometry = m.geometry ? m.geometry() : std::vector<float>{};
    if (lastWhole >= 2) {
      const double change = m.geometry ? Change(previousGeometry, geometry) : Change(previous, f);
      changes.push_back(change);
      if (HashArea(previous) == HashArea(f)) ++repeats;
    }
    previous = f;
    previousGeometry = geometry;
    const double now = static_cast<double>(n) * 70.0 / fps;
    const double whole = std::floor(now);
    m.update(static_cast<int32_t>(whole - lastWhole));
    lastWhole = whole;
    fraction = now - whole;
  }
  // Each change against the mean of its two neighbours: a path whose speed
  // itself changes (the tunnel's camera, say) is still even from one picture
  // to the next.
  double mean = 0;
  for (double c : changes) mean += c;
  mean /= static_cast<double>(changes.size());
  double var = 0;
  for (std::size_t i = 1; i + 1 < changes.size(); ++i) {
    const double d = changes[i] - (changes[i - 1] + changes[i + 1]) / 2;
    var += d * d;
  }
  var /= static_cast<double>(changes.size() - 2);
  return {mean > 0 ? std::sqrt(var) / mean : 1e9, repeats};
}

// The change from picture to picture (of the geometry it is drawn from, or
// of its pixels) is about as large every time when the motion is even:
// within 20 % (sd / mean) here, where whole ticks at 60 fps
// (1,1,1,1,1,2) spread it by 30 % or more and at 144 fps (0,1,0,1) by 100 %.
TEST_P(SmoothMotion, StepsAreEvenAt60And144PicturesASecond) {
  const Motion& m = GetParam();
  for (int fps : {60, 144}) {
    const Evenness smooth = Measure(m, fps, true);
    EXPECT_LT(smooth.spread, 0.2) << fps << " fps";
    EXPECT_EQ(smooth.repeats, 0) << fps << " fps";
  }
  // Whole ticks, for comparison (here 0.28 to 0.49 at 60 fps, over 2 at 144).
  EXPECT_GT(Measure(m, 60, false).spread, 0.25) << "whole ticks at 60 fps";
  EXPECT_GT(Measure(m, 144, false).spread, 0.5) << "whole ticks at 144 fps";
}

// Drawing between ticks moves nothing: the next tick's picture is the same
// whatever fractions were drawn before it.
TEST_P(SmoothMotion, DrawingAtAFractionChangesNothingThatLasts) {
  const Motion& m = GetParam();
  if (m.render == renderKaleidoscope) GTEST_SKIP() << "each picture feeds the next by design";
  FrameTarget plain, drawn;
  m.start(plain);
  m.update(7);
  m.render(plain.area(), 0.0f);
  m.start(drawn);
  m.update(3);
  for (float fraction : {0.25f, 0.5f, 0.999f}) m.render(drawn.area(), fraction);
  m.update(4);
  m.render(drawn.area(), 0.0f);
  EXPECT_EQ(HashArea(plain), HashArea(drawn));
}

INSTANTIATE_TEST_SUITE_P(Effects, SmoothMotion, testing::ValuesIn(kMotions), NameOfRow());

}  // namespace
