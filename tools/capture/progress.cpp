// progress.cpp — the status line of a running capture.
#include "tools/capture/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "host/timeline.h"

namespace {

// Rows counted as if every pattern had 64; the demo's patterns do.
double TimelineFraction(MusicPosition position) {
  // The end of the scene before the quit scene marks 100%. If that end were order 40 row 0 (2560
  // rows), order 19 row 32 (1248 rows) would give 48.75%.
  const MusicPosition end = SceneTable[kQuitSceneIndex - 1].end;
  double last = end.order * 64.0 + end.row;
  double at = position.order * 64.0 + position.row;
  return std::min(1.0, at / last);
}

}  // namespace

void StartProgress(Progress* p, int64_t frameLimit, double escapeSeconds) {
  *p = Progress{};
  // The carriage return and erase sequence only make sense on a terminal; in a redirected file
  // they would pile up.
  p->enabled = isatty(STDERR_FILENO) == 1;
  p->frameLimit = frameLimit;
  p->escapeSeconds = escapeSeconds;
  p->start = p->lastShown = std::chrono::steady_clock::now();
}

void UpdateProgress(Progress* p, MusicPosition position, int64_t passes, double virtualSeconds) {
  if (!p->enabled) return;
  auto now = std::chrono::steady_clock::now();
  // Redraws at most every 250 ms.
  if (now - p->lastShown < std::chrono::milliseconds(250)) return;
  p->lastShown = now;
  double fraction = TimelineFraction(position);
  // Whichever limit is nearest to ending the run sets the fraction: timeline, frame limit or
  // Escape time.
  if (p->frameLimit > 0)
    fraction = std::max(fraction, static_cast<double>(passes) / static_cast<double>(p->frameLimit));
  if (p->escapeSeconds > 0) fraction = std::max(fraction, virtualSeconds / p->escapeSeconds);
  fraction = std::min(fraction, 1.0);
  double elapsed = std::chrono::duration<double>(now - p->start).count();
  double fps = elapsed > 0 ? static_cast<double>(passes) / elapsed : 0;
  // Remaining time is extrapolated from the rate so far and rounded. 30 s elapsed at 25% gives 90
  // s, shown as 1:30.
  int left = fraction > 0 ? static_cast<int>(elapsed * (1 - fraction) / fraction + 0.5) : 0;
  // The trailing erase clears leftovers from a longer previous line.
  std::fprintf(stderr, "\r%5.1f%%  order %2u:%02u  %5.0f fps  %d:%02d left \033[K", fraction * 100,
               unsigned{position.order}, unsigned{position.row}, fps,
               left / 60, left % 60);
  std::fflush(stderr);
}

void EndProgress(Progress* p) {
  if (!p->enabled) return;
  // Wipes the status line so later output starts on a clean line.
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}
