// kit_bench.cpp — timings of the rendering kit's per-frame routines.
//
//   build-kit/bench/qm7-bench --benchmark_filter=Kit
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/blitters.h"
#include "kit/blob_map.h"
#include "kit/frame.h"
#include "kit/logo_glow.h"
#include "kit/texture_grid.h"
#include "kit/triangle.h"

namespace {

// Synthetic texture and palette so the benchmark needs no data files.
void buildTextureTables() {
  // The tables are built once per process and shared by every benchmark here; later calls return
  // at once, so the timed loops never include this set-up.
  static bool built = false;
  if (built) return;
  std::vector<uint8_t> picture(64 * 64), palette(768);
  // A synthetic 64x64 picture and 768 palette bytes; the palette values are masked to 0..63.
  for (int i = 0; i < 64 * 64; ++i) picture[i] = static_cast<uint8_t>((i * 29) ^ (i >> 6));
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * 13) & 63);
  buildGridTexture(picture.data());
  buildGridPalette(palette.data());
  buildShadeTable();
  built = true;
}

// A swirling warp over the whole grid, with varying shades.
void KitRenderTextureGrid(benchmark::State& state) {
  buildTextureTables();
  // Static grids filled before timing; only the render inside the loop is measured.
  static TexCoordGrid coords;
  static ShadeGrid shades;
  for (int j = 0; j < kGridRows; ++j)
    for (int i = 0; i < kGridColumns; ++i) {
      // The warp is centred on column 20, row 12. The angle grows by 0.15 radians per cell of
      // distance from that centre, so rings further out are turned further.
      const float dx = static_cast<float>(i - 20), dy = static_cast<float>(j - 12);
      const float angle = std::sqrt(dx * dx + dy * dy) * 0.15f;
      // Each offset is rotated by its angle and scaled by 6 * 65536. For example, cell (21, 12)
      // has dx 1, dy 0 and angle 0.15, which gives u = sin(0.15) * 393216 ≈ 58800.
      coords[j * kGridColumns + i] = TexCoord{(dy * std::cos(angle) + dx * std::sin(angle)) * 6.0f * 65536.0f,
                                              (dx * std::cos(angle) - dy * std::sin(angle)) * 6.0f * 65536.0f};
      // The shade swings as 128 ± 127, so it stays within 1..255.
      shades[j * kGridColumns + i] = 128 + static_cast<int32_t>(127.0f * std::sin(angle * 3.0f));
    }
  std::vector<uint8_t> target(kAreaBytes);
  for (auto _ : state) {
    renderTextureGrid(target.data(), coords, shades, GridTexture, GridPalette, ShadeTable);
    benchmark::DoNotOptimize(target.data());
    // ClobberMemory makes the written frame count as observed, so the render cannot be dropped or
    // merged across iterations.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(KitRenderTextureGrid)->Unit(benchmark::kMicrosecond);

void KitBuildBlobMap(benchmark::State& state) {
  initBlobTables();
  for (auto _ : state) {
    // Each iteration advances the phases by one tick, so every map is built from a new state.
    advanceBlobPhases(1);
    buildBlobMap(0.0f);
    benchmark::DoNotOptimize(BlobMap);
    benchmark::ClobberMemory();
  }
  // The phases are restored so that other benchmarks using the blob tables start from the same
  // state.
  resetBlobPhases();
}
BENCHMARK(KitBuildBlobMap)->Unit(benchmark::kMicrosecond);

// The larger logo (310 x 52) at full glow strength.
void KitBlendLogoGlow(benchmark::State& state) {
  buildGlowTables();
  std::vector<uint8_t> logo(280 * 52), blurred(kOpenerBlurBytes), mixed(kLogoMixBytes);
  for (size_t i = 0; i < logo.size(); ++i) logo[i] = static_cast<uint8_t>((i * 7) & 63);
  blurLogo(logo.data(), 280, 52, blurred.data());
  mixLogo(logo.data(), blurred.data(), 280, 52, 40, mixed.data());
  std::vector<uint8_t> target(kAreaBytes, 0x40);
  for (auto _ : state) {
    blendLogoGlow(target.data() + 94740, mixed.data(), 310, 52, 40);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(KitBlendLogoGlow)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A 200x200 shaded blob over a mid-grey frame.
void KitDrawShadedBlobSprite200(benchmark::State& state) {
  buildGlowTables();
  buildShadeScaleTable();
  initBlobTables();
  buildBlobMap(0.0f);
  std::vector<uint8_t> target(kAreaBytes, 0x40);
  for (auto _ : state) {
    // The sprite is placed at y = -1, one row above the area, so each draw also takes the
    // clipped-edge path.
    drawShadedBlobSprite(target.data(), BlobMap, 60, -1, 200, 11);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(KitDrawShadedBlobSprite200)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A triangle covering about half the picture, corners off screen.
void KitFillFlatTriangleScreen(benchmark::State& state) {
  std::vector<uint8_t> target(kAreaBytes);
  // Three x,y corners: the first is left of and above the area, the second right of column 320,
  // the third below row 200.
  const float points[6] = {-20.5f, -10.25f, 340.75f, 30.5f, 150.25f, 215.0f};
  for (auto _ : state) {
    fillFlatTriangle(points, target.data(), 0x00336699u);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(KitFillFlatTriangleScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
