// tunnel.h — the textured tunnel with three particle clouds.
//
// initTunnel: once at start-up, after initKit (it draws with the kit's texture
//   grid tables); starts the effect afresh.
// renderTunnel(target, fraction) / updateTunnel(ticks): through the scene
//   adapters. The camera, the clouds and their pulse move only in the update,
//   by the tick; the render draws them `fraction` of a tick further on.
//
// Between ticks (fraction f, host/frame_clock.h; float operations):
//   c = between(cameraTime, time, f)          // kit/numbers.h
//   the camera, the clouds' path and centres = tunnelPoseAt(c), as a tick
//   places them; each particle's pulse phase = phase + f * (3 * kPhaseStep),
//   then one kPhaseStep more per cloud number as at a tick's picture.
// At f = 0 this is the tick's picture.
#pragma once
#include <cstdint>

#include "kit/numbers.h"
#include "kit/texture_grid.h"
#include "kit/vector_math.h"

void initTunnel();
void renderTunnel(uint8_t* target, float fraction);
void updateTunnel(int32_t ticks);

// --- state and stages, visible so tests and benchmarks can drive them ---

constexpr int kCloudParticles = 300;
constexpr int kTunnelVertices = kGridRows * kGridColumns;

// A particle's pulse phase steps by kPhaseStep three times a tick, once per cloud.
constexpr float kPhaseStep = static_cast<float>(2.0 * kPiDouble / 512.0);

struct CloudParticle {
  Vec3 offset;   // on a helix of radius 64
  float phase;   // radians; +3 x kPhaseStep per tick, one step per cloud
};

// Where the camera and the clouds stand at one clock value.
struct TunnelPose {
  CameraSpec camera;
  Vec3 cloudPath;        // L: the point the clouds wander about
  Vec3 cloudCentres[3];
};

// The defaults are the start values; initTunnel adds the particles' helix and
// places the camera and clouds for time 0.
struct TunnelState {
  float time = 0.0f;                  // radians, +2*pi/1024 per tick
  float cameraTime = 0.0f;            // the clock the last tick placed the camera and clouds at
  CameraSpec camera = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 256.0f}, 0.0f, {0.0f, 0.0f}};  // eye, target, roll
  Matrix3 view = {};                  // rebuilt from the camera every frame
  Vec3 cloudPath = {0.0f, 0.0f, 256.0f};   // L: the point the clouds wander about
  float cameraLag = kTickAngle * 128.0f;   // pi/4: the camera looks where L was 128 ticks ago
  Vec3 cloudCentres[3] = {{0.0f, 256.0f, 128.0f}, {0.0f, 0.0f, 256.0f}, {256.0f, 0.0f, 0.0f}};
  CloudParticle cloudParticles[kCloudParticles] = {};
  Vec3 cloudWork[kCloudParticles] = {};   // camera-space points of one cloud
  uint32_t cloudSeed = 123456u;
  TexCoord texCoords[kTunnelVertices] = {};
  int32_t shades[kTunnelVertices] = {};
};

extern TunnelState Tunnel;

struct TunnelRayHit {
  float u;        // texture row, texels
  float v;        // texture column, texels
  int32_t shade;  // 0..255
};

// The camera and the clouds at clock t (the state's cameraLag applies):
// by each tick at the clock it leaves, and by the render between ticks.
TunnelPose tunnelPoseAt(float t);

// Casts the ray of screen lattice position (a, b) = (8*row, 8*column) through
// Tunnel.view from `eye` to the tunnel wall.
TunnelRayHit castTunnelRay(const Vec3& eye, float a, float b);

// Projects a camera-space point; true (with the anchor) when a dot is drawn there.
bool projectCloudDot(const Vec3& point, int32_t& sx, int32_t& sy);

int32_t nextCloudRandom();
