// frame_clock.cpp — 70 Hz tick measurement (see frame_clock.h).
#include "host/frame_clock.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/scene_state.h"

FrameClockState FrameClock;
Motion DrawMotion = Motion::kSmooth;

bool ParseMotion(const char* word, Motion* motion) {
  if (std::strcmp(word, "smooth") == 0) {
    *motion = Motion::kSmooth;
  } else if (std::strcmp(word, "ticks") == 0) {
    *motion = Motion::kTicks;
  } else {
    return false;
  }
  return true;
}

bool StartFrameClock(int64_t frequency) {
  // Integer division drops the remainder, so at 10,000,000 counts per second a tick is 142857
  // counts. A frequency under 70 gives 0, which is refused because MeasureFrameTicks divides by
  // it.
  FrameClock.countsPerTick = frequency / 70;
  return FrameClock.countsPerTick > 0;
}

int32_t MeasureFrameTicks(int64_t now) {
  double elapsed = static_cast<double>(now - FrameClock.lastCount) /
                   static_cast<double>(FrameClock.countsPerTick) + FrameClock.carry;
  // With 142857 counts per tick, 300000 counts give about 2.1 ticks. With a carry of 0.5 that is
  // 2.6, so 2 ticks are spent and 0.6 is carried.
  double whole = std::floor(elapsed);
  FrameClock.elapsedTicks = elapsed;
  FrameClock.carry = elapsed - whole;
  FrameClock.lastCount = now;
  // A pause of more than a year of ticks is clamped rather than overflowing.
  int32_t ticks = whole >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(whole);
  SceneState.pendingTicks = ticks;
  float fraction = 0.0f;
  if (DrawMotion == Motion::kSmooth) {
    fraction = static_cast<float>(FrameClock.carry);
    // The double carry can be just below 1 yet round to 1.0f; the largest float under 1 keeps the
    // fraction below a whole tick.
    if (fraction >= 1.0f) fraction = 0x1.fffffep-1f;
  }
  SceneState.drawFraction = fraction;

  // The next picture stands at every tick so far plus its fraction.
  PictureAdvance& a = FrameClock.advance;
  a.wholeTicks += ticks;
  const double drawn = static_cast<double>(a.wholeTicks) + fraction;
  if (a.lastDrawn >= 0.0) {
    const double step = drawn - a.lastDrawn;
    // A step of 70 ticks or more, a second or longer, counts as a pause and stays out of the
    // averages.
    if (step >= 70.0) {
      ++a.pauses;
    } else {
      a.least = a.count == 0 || step < a.least ? step : a.least;
      a.most = a.count == 0 || step > a.most ? step : a.most;
      ++a.count;
      a.sum += step;
      a.sumSquares += step * step;
    }
  }
  a.lastDrawn = drawn;
  return ticks;
}
