// frame_cube.h — the cube of frames circled by the camera over a split horizon.
//
// initFrameCube: once at start-up, after initKit (it draws the kit's title
//   logos and blobs); starts the effect afresh.
// renderFrameCube(target, fraction) / updateFrameCube(ticks): through the
//   scene adapters; the render draws `fraction` of a tick past the last tick.
//
// Between ticks (fraction f, host/frame_clock.h): the camera and the light
// are placed as a tick places them at orbit time
//   t = double(orbitPlaced) + double(f) * (double(orbitTime) - double(orbitPlaced))
// the ray dots stand at rayPulse + f * 8 (float; less 100 where the next
// tick wraps the pulse and that passes 100), a running burst at radius
// burstRadius + f * 125 (float), and the blob shape is built at f
// (kit/blob_map.h). The glow level and the fade stay whole. At f = 0 this is
// the tick's picture.
// onFrameCubeBurst, onFrameCubeLogoIn, onFrameCubeLogoOut, onFrameCubeFadeOut:
//   event callbacks.
#pragma once
#include <cstdint>

#include "kit/logo_glow.h"
#include "kit/vector_math.h"

void initFrameCube();
void renderFrameCube(uint8_t* target, float fraction);
void updateFrameCube(int32_t ticks);
void onFrameCubeBurst();
void onFrameCubeLogoIn();
void onFrameCubeLogoOut();
void onFrameCubeFadeOut();

// --- state and stages, visible so tests and benchmarks can drive them ---

struct FrameCubeState {
  float orbitTime = 0.0f;                 // radians, +2*pi/1024 per tick
  float orbitPlaced = 0.0f;               // the orbit time the last tick placed the camera at
  CameraSpec camera = {{0.0f, 256.0f, 0.0f}, {0.0f, 256.0f, 256.0f}, 0.0f, {0.0f, 0.0f}};
  Matrix3 view = {};                      // rows right, up, forward; rebuilt per frame
  Vec3 lightDirection = {0.0f, 0.0f, 0.0f};
  Vec3 centre = {0.0f, 1024.0f, 0.0f};
  int32_t rayPulse = 0;                   // 0..99
  bool burstActive = false;
  int32_t burstRadius = 0;                // 0..4875
  bool fadeOutActive = false;
  int32_t fadeOutLevel = 63;              // 0..63, in 64ths
  LogoGlow glow;                          // level, step and row of TitleLogoTable
};

// The effect's whole state; initFrameCube starts it afresh.
extern FrameCubeState FrameCube;

// The camera (eye, target, roll) and the light direction at orbit time t:
// by each tick at the time it leaves, and by the render between ticks.
struct OrbitPose {
  CameraSpec camera;
  Vec3 lightDirection;
};
OrbitPose orbitPoseAt(double t);

// DimTable[i * 256 + j] = (i * j) >> 6.
extern uint8_t DimTable[64 * 256];

// Scales every colour byte of the 320x200 target by FrameCube.fadeOutLevel / 64.
void dimFrame(uint8_t* target);
