// yardstick.cpp — the plain textured pass (see yardstick.h).
#include "bench/yardstick/yardstick.h"

#include <time.h>

#include <cstring>

#include "kit/frame.h"

// The shade table maps a texel t at level L to (t * L) >> 6, so level 0 is always 0. Each palette
// entry is c * 0x010203; for example, c = 2 gives 0x020406.
Yardstick::Yardstick() {
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) texture[v * 256 + u] = static_cast<uint8_t>((u ^ v) * 7 + (u >> 3));
  for (int level = 0; level < 64; ++level)
    for (int t = 0; t < 256; ++t) shades[level * 256 + t] = static_cast<uint8_t>((t * level) >> 6);
  for (int c = 0; c < 256; ++c) palette[c] = static_cast<uint32_t>(c) * 0x010203u;
}

void drawYardstick(const Yardstick& y, uint8_t* target) {
  // A turned, scaled walk: u and v change along rows and down columns, the
  // light across each row.
  for (int row = 0; row < kAreaHeight; ++row) {
    // The start of each row is offset by the row number, which turns and shears the walk.
    uint32_t u = static_cast<uint32_t>(row) * 0x4000u;
    uint32_t v = static_cast<uint32_t>(row) * 0x9000u + 0x123456u;
    uint32_t s = static_cast<uint32_t>(row & 31) << 16;
    uint32_t* out = reinterpret_cast<uint32_t*>(target + row * kFrameRowBytes);
    for (int x = 0; x < kAreaWidth; ++x) {
      // The integer parts of v and u each wrap at 256, giving a row and column in the 256x256
      // texture.
      const uint32_t texel = y.texture[((v >> 8) & 0xFF00u) | ((u >> 16) & 0xFFu)];
      // The shade level is the integer part of s, masked to 0..63.
      out[x] = y.palette[y.shades[((s >> 16) & 63u) << 8 | texel]];
      u += 0xC000u;
      v += 0x2800u;
      s += 0x1800u;
    }
  }
}

double timeYardstick(const Yardstick& y, uint8_t* target, int rounds) {
  double best = 0;
  for (int r = 0; r < rounds; ++r) {
    timespec a{}, b{};
    // Thread CPU time leaves out time when the thread is not running. Taking the minimum over all
    // rounds discards slower outlier passes.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    drawYardstick(y, target);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    const double us = static_cast<double>(b.tv_sec - a.tv_sec) * 1e6 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e3;
    // The first round always sets best. If rounds is 0 or less, the result is 0.
    if (r == 0 || us < best) best = us;
  }
  return best;
}
