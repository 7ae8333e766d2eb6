// frame_clock.h — counts the 70 Hz ticks that pass between frames, and how
// far into the next tick each picture is drawn.
//
// Effects advance by whole ticks whatever the frame rate; the fraction of a
// tick left over is carried into the next measurement.
//   StartFrameClock(frequency);       // start-up: counter units per second
//   FrameClock.lastCount = now;       // start-up, just before the main loop
//   MeasureFrameTicks(now);           // every active frame, after rendering
// MeasureFrameTicks stores the whole ticks in SceneState.pendingTicks and the
// fraction the next picture is drawn at in SceneState.drawFraction.
//
// Motion. The updates always step every effect by whole ticks; the timeline,
// its events and the scene switches never see a fraction. How a picture is
// drawn between ticks is the motion mode (DrawMotion, set once by the
// program from --motion before RunDemo):
// - Motion::kSmooth (the default): a picture is drawn at the clock reading
//   that decided the ticks its state has taken. MeasureFrameTicks takes the
//   counter once after a frame's render; that reading gives the frame's
//   whole ticks (which the update then spends) and leaves `carry`, the
//   fraction of a tick since the last whole one, 0 <= carry < 1. The next
//   frame's render draws the state `carry` of a tick further on:
//     drawFraction = float(carry), held below 1 (the largest float under 1
//     where the conversion would round up to 1).
//   So the pictures stand at the times of the readings, whole ticks plus
//   fraction, and a display that paces the frames evenly gets evenly spaced
//   pictures at any refresh rate. Each renderer says in its header which of
//   its values it draws by the fraction and how (the rule for all:
//   continuous motion is drawn that far into its next tick's step; whole
//   steps — glow levels, fades, events — stay whole). A fraction of 0 draws
//   the tick's own picture, bit for bit.
// - Motion::kTicks: drawFraction stays 0: every picture shows whole ticks,
//   the animation of a 70 Hz display (on others it steps unevenly).
// The first picture of a run has no reading before it and is drawn at 0.
#pragma once
#include <cstdint>

enum class Motion { kSmooth, kTicks };

// The motion mode; not reset by a new run (a setting of the program).
extern Motion DrawMotion;

// "smooth" or "ticks" into `motion`; false for any other word. By the
// command lines (--motion) and the page (?motion=).
bool ParseMotion(const char* word, Motion* motion);

// How far the animation moved from one picture to the next, in ticks (whole
// ticks in tick motion, whole ticks plus the change of fraction in smooth
// motion), over a run: what QM7_STATS reports. Steps of a second or more
// (a pause) are left out.
struct PictureAdvance {
  int64_t count = 0;
  double sum = 0.0, sumSquares = 0.0;
  double least = 0.0, most = 0.0;
  int64_t pauses = 0;          // steps left out
  int64_t wholeTicks = 0;      // every tick measured so far
  double lastDrawn = -1.0;     // where the last picture stood (wholeTicks + its fraction); -1 before one
};

struct FrameClockState {
  int64_t countsPerTick = 0;  // counter units per 70 Hz tick (frequency / 70)
  int64_t lastCount = 0;      // counter at the previous measurement
  double elapsedTicks = 0.0;  // ticks since then, plus the carried fraction
  double carry = 0.0;         // fraction of elapsedTicks carried over, 0 <= carry < 1
  PictureAdvance advance;
};

extern FrameClockState FrameClock;

// Start-up: countsPerTick from the counter's frequency; false when the
// counter is too coarse for a 70 Hz tick (frequency below 70).
bool StartFrameClock(int64_t frequency);

// Every active frame: ticks since lastCount (plus carry) into elapsedTicks,
// their whole number into SceneState.pendingTicks, the rest into carry and
// (in smooth motion) SceneState.drawFraction; lastCount = now. Returns
// pendingTicks.
int32_t MeasureFrameTicks(int64_t now);
