// lens_warp.h — the opening scene: a lens-warped texture with two glowing logos.
//
// initLensWarp: once at start-up, after initKit (it draws from the kit's
//   texture grid tables, warp lattice and title logos); starts the effect afresh.
// renderLensWarp(target, fraction): every frame of its scene but the first
//   (scene adapter); draws the 320x200 target `fraction` (0 <= f < 1) of a
//   tick past the last tick (host/frame_clock.h).
// updateLensWarp(ticks): every frame of its scene with the ticks elapsed;
//   advances the shared WarpAngle (kit/warp_lattice.h).
//
// Between ticks (fraction f, float operations in this order):
//   turn  = WarpAngle + f * kTickAngle
//   lens  = between(lensAngle, WarpAngle, f)     // kit/numbers.h
//   points = placeLensPoints(lens, 160, 180, 100, 120)
// and the grid is filled from points and turn. The glow level stays whole.
// At f = 0 this is the tick's picture: turn = WarpAngle, points = lensPoints.
// onLensWarpLogoIn / onLensWarpLogoOut: event callbacks of the opening scene.
#pragma once
#include <cstdint>

#include "kit/logo_glow.h"
#include "kit/texture_grid.h"
#include "kit/warp_lattice.h"

void initLensWarp();
void renderLensWarp(uint8_t* target, float fraction);
void updateLensWarp(int32_t ticks);
void onLensWarpLogoIn();
void onLensWarpLogoOut();

// --- state and stages, visible so tests and benchmarks can drive them ---

struct LensWarpState {
  float lensAngle = 0.0f;                  // the angle the last tick placed the lenses at (init: WarpAngle)
  LensPoint lensPoints[3] = {};            // pixels, placed at lensAngle
  TexCoord texCoords[kGridVertices] = {};  // written every frame
  int32_t shades[kGridVertices] = {};      // written every frame
  LogoGlow glow;                           // level, step and row of TitleLogoTable
};

// The effect's whole state; initLensWarp starts it afresh.
extern LensWarpState LensWarp;

// Fills the grids from three lens points and the turn angle; the first step
// of renderLensWarp.
void fillLensGrid(const LensPoint points[3], float theta);
