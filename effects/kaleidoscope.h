// kaleidoscope.h — mirrored, faded, blurred feedback with a dot ring and blobs.
//
// initKaleidoscope: once at start-up; starts the effect afresh.
// renderKaleidoscope(target, fraction): through the scene adapter; works on
//   the 320x200 target in place (each picture feeds the next).
// updateKaleidoscope(ticks): through the scene adapter.
// onKaleidoscopeBlob: the scene's event callback.
//
// The feedback is per picture by its nature: every picture is shrunk,
// mirrored, faded by 6 and blurred into the next, so how far the copies have
// receded depends on the pictures drawn, not on the ticks. The ring, its wave
// and the blobs move only by the tick, like every other effect. On a faster
// display the copies recede and fade sooner in seconds (below a pixel after
// about 120 ms at 70 fps, 60 ms at 144, 35 ms at 240) and the picture is
// slightly darker (whole ticks: mean level 96 at 70 fps, 93 at 144 and 88 at
// 240, order 9, row 34). Drawn in whole ticks, about every second picture at
// 144 fps (seven in ten at 240) has no tick and draws the ring and blobs
// again on the same spot, so the nested copies repeat nearly the same ring
// and the halos are a little softer; drawn between ticks, every picture
// moves them on, and the copies trail them evenly.
//
// Between ticks (fraction f, host/frame_clock.h) the ring and the blobs are
// drawn f of a tick further on: the ring's wave phase starts at
// float(flowerPhase + double(f) * 2pi/300), the blob centres are placed at
// between(blobTime, time, f) (kit/numbers.h) as a tick places them, and the
// blob shape is built at f (kit/blob_map.h). The feedback stays per
// picture. At f = 0 this is the tick's picture.
#pragma once
#include <array>
#include <cstdint>

void initKaleidoscope();
void renderKaleidoscope(uint8_t* target, float fraction);
void updateKaleidoscope(int32_t ticks);
void onKaleidoscopeBlob();

// --- state and stages, visible so tests and benchmarks can drive them ---

constexpr int kFlowerPoints = 300;
constexpr int kKaleidoBlobs = 5;

struct FlowerPoint {
  float x, y;
};

struct KaleidoscopeState {
  uint8_t fadeTable[256] = {};                  // v - 6, not below 0
  uint32_t halfFrame[100 * 160] = {};           // the previous picture at half size
  FlowerPoint flowerDirections[kFlowerPoints] = {};  // (sin a, cos a)
  float flowerRadii[kFlowerPoints] = {};        // twelve lobes between 50 and 100
  FlowerPoint flowerPoints[kFlowerPoints] = {}; // this frame's ring, screen positions
  float time = 0.0f;                            // t, radians
  float blobTime = 0.0f;                        // the t the last tick placed the blob centres at
  float flowerPhase = 0.0f;                     // b, radians
  FlowerPoint blobPositions[kKaleidoBlobs] = {};
  int32_t blobCount = 0;                        // 0..5
};

// The effect's whole state; initKaleidoscope starts it afresh.
extern KaleidoscopeState Kaleidoscope;

// BlurDivideTable[s] = s / 5 for every sum of five faded bytes (at most 5 * 249).
constexpr std::array<uint8_t, 1275> makeBlurDivideTable() {
  std::array<uint8_t, 1275> table{};
  for (int s = 0; s < 1275; ++s) table[s] = static_cast<uint8_t>(s / 5);
  return table;
}
inline constexpr std::array<uint8_t, 1275> BlurDivideTable = makeBlurDivideTable();

// Render stages, in the order renderKaleidoscope runs them on a 320x200 target.
void mirrorQuarters(uint8_t* target);
void fadeFrame(uint8_t* target);
void blurFrame(uint8_t* target);
// The ring with its wave phase starting at `phase`.
void drawFlowerRing(uint8_t* target, float phase);
// The first blobCount blobs at `centres`.
void drawKaleidoBlobs(uint8_t* target, const FlowerPoint centres[kKaleidoBlobs]);
// The blob centres at clock t: by each tick at the clock it leaves, and by
// the render between ticks.
void placeKaleidoBlobs(float t, FlowerPoint centres[kKaleidoBlobs]);
