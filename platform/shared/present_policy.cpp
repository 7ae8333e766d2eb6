// present_policy.cpp — QM7_PRESENT's words, the software renderers, the
// presentation line (present_policy.h).
#include "platform/shared/present_policy.h"

#include <cstdio>
#include <cstring>

#include "platform/shared/switches.h"

// Null gives kNone. SameWord matches whole words in any ASCII case, so "CPU" gives kCpu but "cpus"
// gives kNone.
PresentForce ParsePresentWord(const char* word) {
  if (!word) return PresentForce::kNone;
  if (SameWord(word, "cpu") || SameWord(word, "gdi")) return PresentForce::kCpu;
  if (SameWord(word, "gpu")) return PresentForce::kGpu;
  return PresentForce::kNone;
}

PresentForce ForcedPresentPath() { return ParsePresentWord(SwitchValue(Switch::kPresent)); }

// Every value other than kCpu is named "gpu".
const char* PresentPathName(PresentPath path) { return path == PresentPath::kCpu ? "cpu" : "gpu"; }

// strstr matches anywhere in the name and is case-sensitive, so a name such as "llvmpipe (LLVM
// ...)" still counts as software.
bool IsSoftwareRenderer(const char* name) {
  static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer",
                                          "GDI Generic"};
  if (!name) return false;
  for (const char* software : kSoftware)
    if (std::strstr(name, software)) return true;
  return false;
}

// The scale is place.w / sourceW, for example 1280 / 640 = 2.000, and 0 when sourceW is not
// positive.
void PrintPresentation(const PresentationReport& r) {
  std::fprintf(stderr,
               "qm7: presentation %s (%s): %s; picture %dx%d at %d,%d (%.3f screen pixels a pixel)\n",
               r.path, r.why, r.how, r.place.w, r.place.h, r.place.x, r.place.y,
               r.sourceW > 0 ? static_cast<double>(r.place.w) / r.sourceW : 0.0);
}
