/*
 * Times decomposition, reconstruction and the full round trip over levels, filter lengths, kernel
 * paths and signal sizes. Each run builds a workbench, checks its filter length, and only then
 * enters the timed loop, so setup stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/decompose.h"
#include "engine/kernel_paths.h"
#include "engine/limits.h"
#include "engine/pyramid.h"
#include "engine/reconstruct.h"
#include "engine/signal_error.h"
#include "engine/wavelet.h"
#include "round_trip.h"

namespace {

// The filter length results from the wavelet design, so it is checked on both sides before a
// figure is reported for it. On false the caller must return without entering its loop.
bool prepared(benchmark::State& state, const Workbench& bench, int64_t taps) {
  if (bench.taps_match(taps)) return true;
  state.SkipWithError("wavelet does not have the intended number of taps");
  return false;
}

// Argument 0 is the number of levels, argument 1 the taps. The workbench's constructor already
// decomposes and copies the pyramid, so reconstruction can be timed alone.
void time_312(benchmark::State& state, void (Workbench::*step)()) {
  Workbench bench(max_samples, static_cast<int16_t>(state.range(0)), state.range(1));
  if (!prepared(state, bench, state.range(1))) return;
  for (auto _ : state) {
    (bench.*step)();
    // The step returns nothing; this makes its writes to memory count as used, so they cannot be
    // optimised away.
    benchmark::ClobberMemory();
  }
}

void decompose_312(benchmark::State& state) { time_312(state, &Workbench::decompose_input); }
void reconstruct_312(benchmark::State& state) { time_312(state, &Workbench::reconstruct_output); }

void round_trip_312(benchmark::State& state) {
  Workbench bench(max_samples, static_cast<int16_t>(state.range(0)), state.range(1));
  if (!prepared(state, bench, state.range(1))) return;
  for (auto _ : state) benchmark::DoNotOptimize(bench.round_trip());
}

// The same steps on each path built in, the widest usable one restored afterwards.
void on_each_path(benchmark::State& state, void (Workbench::*step)()) {
  const auto path = static_cast<std::size_t>(state.range(2));
  // The size test comes first, so the index is valid when usable is read.
  if (path >= kernel_paths().size() || !kernel_paths()[path].usable) {
    state.SkipWithError("path not usable on this processor");
    return;
  }
  const KernelPath& before = active_kernel_path();
  // Chosen before time_312 builds its workbench, so the setup runs on this path too.
  choose_kernel_path(kernel_paths()[path]);
  state.SetLabel(kernel_paths()[path].name);
  time_312(state, step);
  choose_kernel_path(before);
}

void decompose_312_path(benchmark::State& state) {
  on_each_path(state, &Workbench::decompose_input);
}
void reconstruct_312_path(benchmark::State& state) {
  on_each_path(state, &Workbench::reconstruct_output);
}

void round_trip_scaling(benchmark::State& state) {
  Workbench bench(static_cast<int16_t>(state.range(0)), max_levels, 6);
  if (!prepared(state, bench, 6)) return;
  for (auto _ : state) benchmark::DoNotOptimize(bench.round_trip());
  // The rate is inverted, which gives time per sample: a round trip of 2048 ns over 1024 samples
  // shows as 2 ns.
  state.counters["per_sample"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void levels_and_taps(benchmark::internal::Benchmark* b) {
  b->ArgNames({"levels", "taps"});
  // Two filter lengths by three depths make six runs.
  for (int64_t taps : {2, 6}) {
    for (int64_t levels : {1, 3, 6}) b->Args({levels, taps});
  }
}

BENCHMARK(decompose_312)->Apply(levels_and_taps);
BENCHMARK(reconstruct_312)->Apply(levels_and_taps);
BENCHMARK(round_trip_312)->Apply(levels_and_taps);
void each_path(benchmark::internal::Benchmark* b) {
  b->ArgNames({"levels", "taps", "path"});
  // Unusable paths are registered too; on_each_path skips them when they run.
  for (int64_t path = 0; path < static_cast<int64_t>(kernel_paths().size()); ++path) {
    b->Args({3, 6, path});
  }
}

BENCHMARK(decompose_312_path)->Apply(each_path);
BENCHMARK(reconstruct_312_path)->Apply(each_path);
// Sizes grow fourfold; 16384 is the largest power of two that fits the int16_t sample count.
BENCHMARK(round_trip_scaling)->ArgName("N")->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Arg(16384);

}  // namespace
