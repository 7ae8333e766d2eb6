// yardstick_bench.cpp — the plain textured pass the effects are measured
// against (bench/yardstick/yardstick.h).
//
//   build/release/bench/qm7-bench --benchmark_filter=Yardstick
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/yardstick/yardstick.h"
#include "kit/frame.h"

namespace {

void BM_Yardstick(benchmark::State& state) {
  static const Yardstick yardstick;
  std::vector<uint8_t> frame(kFrameBytes);
  uint8_t* target = frame.data() + kAreaOffset;
  for (auto _ : state) {
    drawYardstick(yardstick, target);
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(BM_Yardstick)->Unit(benchmark::kMicrosecond);

}  // namespace
