// effects_bench.cpp — one render plus one update of each effect from a
// mid-scene state, on synthetic data files.
//
//   build/release/bench/qm7-bench --benchmark_filter='LensWarp|RippleSwirl|Tunnel|Scroller|Kaleidoscope|FlyingBlobs|FrameCube'
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "effects/flying_blobs.h"
#include "effects/frame_cube.h"
#include "effects/kaleidoscope.h"
#include "effects/lens_warp.h"
#include "effects/ripple_swirl.h"
#include "effects/scroller.h"
#include "effects/frame_cube/cube_scene.h"
#include "effects/frame_cube/horizon.h"
#include "effects/tunnel.h"
#include "host/data_buffers.h"
#include "host/host.h"
#include "host/startup.h"
#include "kit/blob_map.h"
#include "kit/frame.h"
#include "kit/logo_glow.h"
#include "kit/texture_grid.h"
#include "kit/vector_math.h"
#include "kit/warp_lattice.h"

namespace {

// Synthetic data files in the host's buffers and the host's own start-up of
// the kit and every effect, once; each benchmark then brings its effect to
// the middle of a scene.
void startEffects() {
  static bool started = false;
  if (started) return;
  static std::vector<uint8_t> scroll(kScrollPictureMinBytes);
  for (std::size_t i = 0; i < kTextureBytes; ++i) TextureData[i] = static_cast<uint8_t>((i * 29) ^ (i >> 6));
  for (std::size_t i = 0; i < kPaletteBytes; ++i) PaletteData[i] = static_cast<uint8_t>((i * 13) & 63);
  for (std::size_t i = 0; i < kOpenerLogoBytes; ++i) OpenerLogo[i] = static_cast<uint8_t>((i / 7) % 64);
  for (std::size_t i = 0; i < kBriskLogoBytes; ++i) BriskLogo[i] = static_cast<uint8_t>((i / 5) % 64);
  for (std::size_t i = 0; i < scroll.size(); ++i) scroll[i] = static_cast<uint8_t>(i * 7 / 320);
  ScrollPicture = scroll.data();
  ScrollPictureBytes = scroll.size();
  InitEffects();
  started = true;
}

// Frame area plus the 20 rows above it, as the host hands it out.
uint8_t* frameArea() {
  static std::vector<uint8_t> frame(kFrameBytes);
  return frame.data() + kAreaOffset;
}

void BM_LensWarpWithLogo(benchmark::State& state) {
  startEffects();
  updateLensWarp(700);
  onLensWarpLogoIn();
  updateLensWarp(60);   // level 30: blurred and sharp logo both mixed
  uint8_t* target = frameArea();
  for (auto _ : state) {
    renderLensWarp(target, 0.0f);
    updateLensWarp(1);
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(BM_LensWarpWithLogo)->Unit(benchmark::kMicrosecond);

void BM_RippleSwirl(benchmark::State& state) {
  startEffects();
  updateRippleSwirl(900);
  uint8_t* target = frameArea();
  for (auto _ : state) {
    renderRippleSwirl(target, 0.0f);
    updateRippleSwirl(1);
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(BM_RippleSwirl)->Unit(benchmark::kMicrosecond);

void BM_Tunnel(benchmark::State& state) {
  startEffects();
  updateTunnel(600);
  uint8_t* target = frameArea();
  for (auto _ : state) {
    renderTunnel(target, 0.0f);
    updateTunnel(1);
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(BM_Tunnel)->Unit(benchmark::kMicrosecond);

void BM_Scroller(benchmark::State& state) {
  startEffects();
  Scroller.phase = 18;
  Scroller.rowCount = 700;
  Scroller.scrollOffset = 700 * 320;
  uint8_t* target = frameArea();
  for (auto _ : state) {
    renderScroller(target, 0.0f);
    updateScroller(1);
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(BM_Scroller)->Unit(benchmark::kMicrosecond);

// Five blobs and a picture built up by 300 frames of feedback.
std::vector<uint8_t> builtUpKaleidoscope() {
  startEffects();
  std::vector<uint8_t> target(kAreaBytes, 0);
  initKaleidoscope();
  for (int k = 0; k < 5; ++k) onKaleidoscopeBlob();
  for (int f = 0; f < 300; ++f) {
    renderKaleidoscope(target.data(), 0.0f);
    updateKaleidoscope(1);
  }
  return target;
}

void BM_KaleidoscopeFrame(benchmark::State& state) {
  std::vector<uint8_t> target = builtUpKaleidoscope();
  for (auto _ : state) {
    renderKaleidoscope(target.data(), 0.0f);
    updateKaleidoscope(1);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_KaleidoscopeFrame)->Unit(benchmark::kMicrosecond);

// A hundred blobs in flight after 400 frames at one tick per frame.
void BM_FlyingBlobsFrame(benchmark::State& state) {
  startEffects();
  std::vector<uint8_t> target(kAreaBytes, 0);
  initFlyingBlobs();
  for (int f = 0; f < 400; ++f) {
    renderFlyingBlobs(target.data(), 0.0f);
    updateFlyingBlobs(1);
  }
  for (auto _ : state) {
    renderFlyingBlobs(target.data(), 0.0f);
    updateFlyingBlobs(1);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_FlyingBlobsFrame)->Unit(benchmark::kMicrosecond);

// Mid-orbit with a burst flying outward and the first logo at full glow.
// Each iteration restarts the burst so every frame draws its six blobs.
// The frame cube 1500 ticks into its orbit, and a target for it.
std::vector<uint8_t> frameCubeMidOrbit() {
  startEffects();
  initFrameCube();
  updateFrameCube(1500);
  return std::vector<uint8_t>(kAreaBytes, 0);
}

void BM_FrameCubeFrame(benchmark::State& state) {
  std::vector<uint8_t> target = frameCubeMidOrbit();
  onFrameCubeLogoIn();
  FrameCube.glow.level = 63;
  for (auto _ : state) {
    if (!FrameCube.burstActive) onFrameCubeBurst();
    renderFrameCube(target.data(), 0.0f);
    updateFrameCube(1);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_FrameCubeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- stages: where each effect's frame goes (docs/performance.md)

// The lens warp's three stages from the mid-scene state of BM_LensWarpWithLogo.
void BM_StageLensWarpGrid(benchmark::State& state) {
  startEffects();
  for (auto _ : state) {
    fillLensGrid(LensWarp.lensPoints, WarpAngle);
    benchmark::DoNotOptimize(LensWarp.texCoords);
  }
}
BENCHMARK(BM_StageLensWarpGrid)->Unit(benchmark::kMicrosecond);

void BM_StageTextureGrid(benchmark::State& state) {
  startEffects();
  fillLensGrid(LensWarp.lensPoints, WarpAngle);
  uint8_t* target = frameArea();
  for (auto _ : state) {
    renderTextureGrid(target, LensWarp.texCoords, LensWarp.shades, GridTexture, GridPalette, ShadeTable);
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(BM_StageTextureGrid)->Unit(benchmark::kMicrosecond);

void BM_StageTitleLogo(benchmark::State& state) {
  startEffects();
  LogoGlow glow;
  showNextTitleLogo(glow);
  glow.level = 30;
  uint8_t* target = frameArea();
  for (auto _ : state) {
    drawTitleLogo(target, glow);
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(BM_StageTitleLogo)->Unit(benchmark::kMicrosecond);

void BM_StageRippleSwirlGrid(benchmark::State& state) {
  startEffects();
  updateRippleSwirl(900);
  for (auto _ : state) {
    fillSwirlGrid(RippleSwirl.lensPoints, RippleSwirl.swirlAmplitude);
    benchmark::DoNotOptimize(RippleSwirl.texCoords);
  }
}
BENCHMARK(BM_StageRippleSwirlGrid)->Unit(benchmark::kMicrosecond);

// The tunnel's 1000 rays (the camera as BM_Tunnel leaves it).
void BM_StageTunnelRays(benchmark::State& state) {
  startEffects();
  updateTunnel(600);
  buildLookAtMatrix(Tunnel.camera, Tunnel.view);
  for (auto _ : state) {
    float sum = 0;
    for (int j = 0; j < kGridRows; ++j)
      for (int i = 0; i < kGridColumns; ++i)
        sum += castTunnelRay(Tunnel.camera.eye, static_cast<float>(8 * j), static_cast<float>(8 * i)).u;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StageTunnelRays)->Unit(benchmark::kMicrosecond);

// The kaleidoscope's stages on a picture built up by 300 frames.
void kaleidoscopeStage(benchmark::State& state, void (*stage)(uint8_t*)) {
  std::vector<uint8_t> work = builtUpKaleidoscope();
  for (auto _ : state) {
    stage(work.data());
    benchmark::DoNotOptimize(work.data());
  }
}
void BM_StageKaleidoscopeMirror(benchmark::State& s) { kaleidoscopeStage(s, mirrorQuarters); }
void BM_StageKaleidoscopeFade(benchmark::State& s) { kaleidoscopeStage(s, fadeFrame); }
void BM_StageKaleidoscopeBlur(benchmark::State& s) { kaleidoscopeStage(s, blurFrame); }
void BM_StageKaleidoscopeRingAndBlobs(benchmark::State& s) {
  kaleidoscopeStage(s, [](uint8_t* t) {
    drawFlowerRing(t, Kaleidoscope.flowerPhase);
    drawKaleidoBlobs(t, Kaleidoscope.blobPositions);
  });
}
BENCHMARK(BM_StageKaleidoscopeMirror)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageKaleidoscopeFade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageKaleidoscopeBlur)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageKaleidoscopeRingAndBlobs)->Unit(benchmark::kMicrosecond);

// The flying blobs' sprites alone (no background, no blob map).
void BM_StageFlyingBlobSprites(benchmark::State& state) {
  startEffects();
  std::vector<uint8_t> target(kAreaBytes, 0);
  initFlyingBlobs();
  updateFlyingBlobs(400);
  buildBlobMap(0.0f);
  for (auto _ : state) {
    drawFlyingBlobs(target.data(), FlyingBlobs.blobs);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_StageFlyingBlobSprites)->Unit(benchmark::kMicrosecond);

// The frame cube's background, and its draw list listed, sorted and drawn.
void BM_StageFrameCubeHorizon(benchmark::State& state) {
  std::vector<uint8_t> target = frameCubeMidOrbit();
  buildLookAtMatrix(FrameCube.camera, FrameCube.view);
  for (auto _ : state) {
    analyseHorizon(FrameCube.view, FrameCube.camera);
    fillHorizon(target.data());
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_StageFrameCubeHorizon)->Unit(benchmark::kMicrosecond);

void BM_StageFrameCubeItems(benchmark::State& state) {
  std::vector<uint8_t> target = frameCubeMidOrbit();
  onFrameCubeBurst();
  updateFrameCube(10);
  buildBlobMap(0.0f);
  FrameCubeState& s = FrameCube;
  buildLookAtMatrix(s.camera, s.view);
  for (auto _ : state) {
    CubeScene.drawCount = 0;
    addCubeFaces(s.view, s.camera.eye);
    addRayDots(s.view, s.camera.eye, static_cast<float>(s.rayPulse));
    addFarFlares(s.view, s.camera.eye);
    addCentreFlare(s.view, s.camera.eye, s.centre);
    addBurstFlares(s.view, s.camera.eye, static_cast<float>(s.burstRadius));
    sortDrawKeys();
    drawItems(target.data(), s.lightDirection);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_StageFrameCubeItems)->Unit(benchmark::kMicrosecond);
