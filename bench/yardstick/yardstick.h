// yardstick.h — the plainest full frame this kind of engine draws, the
// measure the effects' costs are given against.
//
//   Yardstick y;                              // its own texture and tables
//   drawYardstick(y, target);                 // one 320x200 pass
//   double us = timeYardstick(y, target, 400); // best of 400, thread CPU time
//
// One affine texture walk over the whole 320x200 area (rows of
// kFrameRowBytes): per pixel one texel read, one shade look-up that maps the
// texel to a shaded colour index, one palette read of the 32-bit pixel, and
// the u, v and shade steps in 16.16. No per-cell set-up, no blend, no
// clipping: the floor a span drawer of this era stood on. Built -O2 (never
// fast maths) whatever the build type, so the figure means the same in
// every build. Used by qm7-capture --bench and qm7-bench (BM_Yardstick).
#pragma once
#include <cstdint>

struct Yardstick {
  uint8_t texture[256 * 256];
  uint8_t shades[64 * 256];   // [level][texel]: the texel's colour at that light level
  uint32_t palette[256];
  Yardstick();
};

void drawYardstick(const Yardstick& y, uint8_t* target);

// The fastest of `rounds` passes, in microseconds of the calling thread's CPU time.
double timeYardstick(const Yardstick& y, uint8_t* target, int rounds);
