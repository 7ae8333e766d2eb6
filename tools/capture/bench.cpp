// bench.cpp — per-pass CPU times and the table printed by --bench.
#include "tools/capture/bench.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "host/timeline.h"

namespace {

// One name per scene index, printed in the "effect" column and looked up by a sample's scene
// number, so it needs exactly kSceneCount entries; scenes 2 to 13 alternate between the tunnel and
// the ripple swirl.
const char* const kSceneNames[kSceneCount] = {
    "lens warp",    "kaleidoscope", "tunnel",       "ripple swirl", "tunnel",
    "ripple swirl", "tunnel",       "ripple swirl", "tunnel",       "ripple swirl",
    "tunnel",       "ripple swirl", "tunnel",       "ripple swirl", "flying blobs",
    "frame cube",   "scroller",     "quit"};

// All three values are in microseconds.
struct Figures {
  double mean = 0, p99 = 0, max = 0;
};

// Microseconds; the 99th percentile is the smallest value that at least 99%
// of the passes do not exceed.
Figures Summarise(std::vector<int64_t>& ns) {
  Figures f;
  // No samples give all zeros, which the "all" row can meet when nothing was recorded.
  if (ns.empty()) return f;
  // Sorts the caller's vector in place; the percentile index and max as the last element rely on
  // this order.
  std::sort(ns.begin(), ns.end());
  double sum = 0;
  for (int64_t v : ns) sum += static_cast<double>(v);
  f.mean = sum / static_cast<double>(ns.size()) / 1000.0;
  // Example: 250 passes give ceil(247.5) = 248, so p99 is ns[247], the 248th smallest; one pass
  // gives rank 1 and ns[0].
  std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(ns.size())));
  f.p99 = static_cast<double>(ns[std::max<std::size_t>(rank, 1) - 1]) / 1000.0;
  f.max = static_cast<double>(ns.back()) / 1000.0;
  return f;
}

}  // namespace

int64_t CpuNowNs() {
  timespec t;
  // Process-wide CPU time: every thread's time counts, the music thread's included.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t ThreadCpuNowNs() {
  // Zero-initialised, so a failed clock call reads as 0 rather than garbage.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Closes the update timed since BenchUpdateStarts by writing into the newest sample, which
// BenchRenderDone pushed first; the flag stops a hook with no pass before it, or a second hook
// entry, from overwriting a sample.
void BenchHookEntered(BenchRecorder* b) {
  if (!b->updatePending) return;
  b->samples.back().updateNs = ThreadCpuNowNs() - b->frameNs;
  b->updatePending = false;
}

// Marks the start of the render step that BenchRenderDone measures.
void BenchHookLeft(BenchRecorder* b) { b->hookLeftNs = ThreadCpuNowNs(); }

void BenchRenderDone(BenchRecorder* b, uint32_t scene) {
  // updateNs starts at 0 and stays 0 when no hook follows, as on the last pass of a normal end.
  b->samples.push_back({scene, ThreadCpuNowNs() - b->hookLeftNs, 0});
}

void BenchUpdateStarts(BenchRecorder* b) {
  b->updatePending = true;
  b->frameNs = ThreadCpuNowNs();
}

void PrintBench(const BenchRecorder& b, std::FILE* out, double virtualSeconds, double wallSeconds,
                double cpuSeconds, double mainCpuSeconds, double yardstickUs) {
  // Falls back to 0 when the yardstick was not measured, instead of dividing by zero.
  auto yards = [&](double us) { return yardstickUs > 0 ? us / yardstickUs : 0.0; };
  // The pack reader's dots end without a newline; start the table on a line of its own.
  std::fprintf(out, "\n%-5s %-13s %7s | %-27s | %-27s | %-27s | %s\n", "", "", "", "render µs (CPU)",
               "update µs (CPU)", "render+update µs (CPU)", "mean in");
  std::fprintf(out, "%-5s %-13s %7s | %8s %8s %8s | %8s %8s %8s | %8s %8s %8s | %s\n", "scene", "effect",
               "passes", "mean", "p99", "max", "mean", "p99", "max", "mean", "p99", "max", "yardsticks");
  double engineNs = 0;
  for (int scene = 0; scene < kSceneCount; ++scene) {
    std::vector<int64_t> render, update, total;
    for (const BenchSample& s : b.samples) {
      if (s.scene != static_cast<uint32_t>(scene)) continue;
      render.push_back(s.renderNs);
      update.push_back(s.updateNs);
      total.push_back(s.renderNs + s.updateNs);
      // Sums render+update over every scene for the "render+update" line at the end.
      engineNs += static_cast<double>(s.renderNs + s.updateNs);
    }
    // A scene that never ran gets no row.
    if (render.empty()) continue;
    std::size_t passes = render.size();
    Figures r = Summarise(render), u = Summarise(update), t = Summarise(total);
    std::fprintf(out, "%-5d %-13s %7zu | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %6.2f\n",
                 scene, kSceneNames[scene], passes, r.mean, r.p99, r.max, u.mean, u.p99, u.max,
                 t.mean, t.p99, t.max, yards(t.mean));
  }
  std::vector<int64_t> all;
  // The "all" row pools every pass; its render and update columns are left blank.
  for (const BenchSample& s : b.samples) all.push_back(s.renderNs + s.updateNs);
  Figures t = Summarise(all);
  std::fprintf(out, "%-5s %-13s %7zu | %26s | %26s | %8.1f %8.1f %8.1f | %6.2f\n", "all", "", all.size(),
               "", "", t.mean, t.p99, t.max, yards(t.mean));
  std::fprintf(out, "yardstick %.1f µs: one plain textured 320x200 pass, best of 400 (bench/yardstick)\n",
               yardstickUs);
  double engineSeconds = engineNs / 1e9;
  // Demo time over measured time, e.g. 120 s of demo in 30 s gives 4.0x; 0 when nothing was
  // measured.
  auto multiple = [&](double seconds) { return seconds > 0 ? virtualSeconds / seconds : 0.0; };
  std::fprintf(out, "demo time %.2f s\n", virtualSeconds);
  std::fprintf(out, "whole run      %8.2f s wall  %6.1fx real time\n", wallSeconds, multiple(wallSeconds));
  std::fprintf(out, "whole run      %8.2f s CPU   %6.1fx real time (audio rendering included)\n",
               cpuSeconds, multiple(cpuSeconds));
  std::fprintf(out, "main thread    %8.2f s CPU   %6.1fx real time (the wall time with a core to spare)\n",
               mainCpuSeconds, multiple(mainCpuSeconds));
  std::fprintf(out, "render+update  %8.2f s CPU   %6.1fx real time\n", engineSeconds,
               multiple(engineSeconds));
}
