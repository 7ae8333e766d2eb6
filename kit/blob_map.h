// blob_map.h — the shared 64x64 soft blob picture and its two phases.
//
// initBlobTables: once at start-up (initKit), before anything else
//                 here; also puts the phases back to their start values.
// buildBlobMap(fraction): once per frame by the kaleidoscope, flying blobs
//                 and frame cube renderers, before they draw a blob; the
//                 shape is built from the phases `fraction` (0 <= f < 1) of a
//                 tick on: BlobPhaseA + f * 2pi/128 and BlobPhaseB + f *
//                 2pi/193 (float product, then sum), the phases themselves
//                 unchanged. At f = 0 the shape of the phases as they stand.
// advanceBlobPhases: by the tunnel, flying blobs, kaleidoscope and frame cube
//                 updates with the frame's tick count; returns it unchanged.
#pragma once
#include <cstdint>

extern uint8_t PolarDistanceTable[64 * 64];
extern uint8_t PolarAngleTable[64 * 64];
extern int32_t BlobExtents[64][2];
extern uint8_t BlobProfiles[64 * 64];
extern uint8_t BlobMap[64 * 64];
extern float BlobPhaseA;
extern float BlobPhaseB;
extern float BlobStepA;
extern float BlobStepB;

void initBlobTables();
void buildBlobMap(float fraction);
int32_t advanceBlobPhases(int32_t ticks);

// Puts the phases back to their program-start values (tests).
void resetBlobPhases();
