// present_policy.h — how a frame reaches the screen, decided alike by every
// twin that can draw either on the processor or on the graphics card (sdl/,
// and win32/'s stand-in): the words of QM7_PRESENT, the OpenGL renderers
// that draw on the processor, and the one QM7_STATS line that says what was
// chosen and why. Where the picture goes and its whole multiple are
// FitPicture and WholeMultiple (picture_scale.h), which the page takes too.
//
//   PresentForce force = ForcedPresentPath();              // QM7_PRESENT
//   if (IsSoftwareRenderer(glRendererName)) ... cpu ...
//   PrintPresentation({"cpu", why, how, place, kFrameWidth});  // EndPlatform, QM7_STATS
//
// The paths:
//   cpu  the frame enlarged on the processor (picture_scale.h: every pixel
//        the same size, mixed only at the seams) and shown 1:1.
//   gpu  the frame as a texture, drawn nearest neighbour at the largest whole
//        multiple that fits, then smoothly into the picture's rectangle.
// Both give the same look in the same rectangle. Without QM7_PRESENT a twin
// takes gpu where a graphics card draws, cpu where OpenGL would be drawn by
// the processor or is missing.
#pragma once

#include "platform/shared/picture_scale.h"

enum class PresentPath { kGpu, kCpu };

enum class PresentForce { kNone, kCpu, kGpu };

// Tests, and ForcedPresentPath: "cpu" or "gpu" in any case; "gdi", the
// Windows word of earlier versions, is "cpu". Anything else, or nullptr:
// kNone.
PresentForce ParsePresentWord(const char* word);
// Each twin, when it chooses (once per process): QM7_PRESENT's word.
PresentForce ForcedPresentPath();

// "cpu" or "gpu".
const char* PresentPathName(PresentPath path);

// The twins, about a renderer they made: true when GL_RENDERER `name` is a
// rasteriser that runs on the processor (llvmpipe, softpipe, swrast,
// Windows' "GDI Generic", ...).
bool IsSoftwareRenderer(const char* name);

// What the QM7_STATS line says.
struct PresentationReport {
  const char* path;   // "cpu", "gpu", "stand-in cpu", "real mode", ...
  const char* why;    // how the path was chosen
  const char* how;    // how a frame reaches the screen
  PictureRect place;  // the picture's rectangle in the window
  int sourceW;        // the frame's width, for the scale
};
// Each twin's EndPlatform with QM7_STATS: the one line, on standard error,
//   qm7: presentation PATH (WHY): HOW; picture WxH at X,Y (S screen pixels a pixel)
void PrintPresentation(const PresentationReport& report);
