// ripple_swirl.h — the swirling texture that alternates with the tunnel.
//
// initRippleSwirl: once at start-up, after initKit; starts the effect afresh.
// resetRippleSwirl: start action of each of its scenes: places the points and
//   the amplitude for the current WarpAngle, as its first tick will, without
//   stepping the angle.
// renderRippleSwirl(target, fraction) / updateRippleSwirl(ticks): through the
//   scene adapters; the update advances the shared WarpAngle
//   (kit/warp_lattice.h), so each ripple scene turns on from where the last
//   warp left it.
//
// Between ticks (fraction f, host/frame_clock.h), the points and the
// amplitude are placed at
//   angle = between(swirlAngle, WarpAngle, f)    // kit/numbers.h
// as a tick places them (placeLensPoints(angle, 18, 18, 10, 10) and
// 10 * trigSin(angle / 3)); at f = 0 they are the tick's own.
#pragma once
#include <cstdint>

#include "kit/texture_grid.h"
#include "kit/warp_lattice.h"

void initRippleSwirl();
void renderRippleSwirl(uint8_t* target, float fraction);
void updateRippleSwirl(int32_t ticks);
void resetRippleSwirl();

// --- state and stages, visible so tests and benchmarks can drive them ---

struct RippleSwirlState {
  float swirlAngle = 0.0f;                 // the angle the last tick (or the reset) placed at
  float swirlAmplitude = 0.0f;             // radians, 10*sin(theta/3) of that angle
  LensPoint lensPoints[3] = {};            // lattice units, of the same angle
  TexCoord texCoords[kGridVertices] = {};  // written every frame
  int32_t shades[kGridVertices] = {};      // written every frame (all 255)
};

// The effect's whole state; initRippleSwirl starts it afresh.
extern RippleSwirlState RippleSwirl;

// Fills the grids from three points and an amplitude; the first step of
// renderRippleSwirl.
void fillSwirlGrid(const LensPoint points[3], float amplitude);
