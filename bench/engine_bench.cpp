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

namespace {

struct Side {
  double wavelet[6];
  double lowpass[6];
  double highpass[6];
  int16_t filter_length;
};

// Two taps from the start-up angles, six from a general pair.
Side side_for_taps(int64_t taps, FilterUse use) {
  Side side;
  const double alpha = taps == 2 ? 0.0 : 0.3;
  const double beta = taps == 2 ? 0.0 : 0.7;
  design_wavelet(alpha, beta, side.wavelet);
  side.filter_length = derive_filters(side.wavelet, side.lowpass, side.highpass,
                                      use);
  return side;
}

// Both sides, their pyramids and signals, as the program holds them; the signals
// are sized by the caller's N, not by the program's limit.
struct Workbench {
  Workbench(int16_t size_n, int16_t depth, int64_t taps)
      : n(size_n), levels(depth), analysis(side_for_taps(taps, FilterUse::analysis)),
        synthesis(side_for_taps(taps, FilterUse::synthesis)), input(n + tail_entries, 0.0),
        output(n + tail_entries, 0.0), coefficients(pyramid_alloc(n, levels)),
        edited(pyramid_alloc(n, levels)) {
    for (int16_t i = 0; i < n; ++i) input[i] = std::sin(0.02 * M_PI * i);
    decompose_input();
    pyramid_copy(edited, coefficients);
  }
  bool taps_match(int64_t taps) const {
    return analysis.filter_length == taps && synthesis.filter_length == taps;
  }
  void decompose_input() {
    decompose(input.data(), n, analysis.lowpass, analysis.highpass, analysis.filter_length,
              levels, coefficients);
  }
  void reconstruct_output() {
    reconstruct(edited, n, synthesis.lowpass, synthesis.highpass, synthesis.filter_length,
                levels, output.data());
  }
  double round_trip() {
    decompose_input();
    pyramid_copy(edited, coefficients);
    reconstruct_output();
    return relative_error(input.data(), output.data(), n);
  }

  int16_t n, levels;
  Side analysis, synthesis;
  std::vector<double> input, output;
  Pyramid coefficients, edited;
};

bool prepared(benchmark::State& state, const Workbench& bench, int64_t taps) {
  if (bench.taps_match(taps)) return true;
  state.SkipWithError("wavelet does not have the intended number of taps");
  return false;
}

void time_312(benchmark::State& state, void (Workbench::*step)()) {
  Workbench bench(max_samples, static_cast<int16_t>(state.range(0)), state.range(1));
  if (!prepared(state, bench, state.range(1))) return;
  for (auto _ : state) {
    (bench.*step)();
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
  if (path >= kernel_paths().size() || !kernel_paths()[path].usable) {
    state.SkipWithError("path not usable on this processor");
    return;
  }
  const KernelPath& before = active_kernel_path();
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
  state.counters["per_sample"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void levels_and_taps(benchmark::internal::Benchmark* b) {
  b->ArgNames({"levels", "taps"});
  for (int64_t taps : {2, 6}) {
    for (int64_t levels : {1, 3, 6}) b->Args({levels, taps});
  }
}

BENCHMARK(decompose_312)->Apply(levels_and_taps);
BENCHMARK(reconstruct_312)->Apply(levels_and_taps);
BENCHMARK(round_trip_312)->Apply(levels_and_taps);
void each_path(benchmark::internal::Benchmark* b) {
  b->ArgNames({"levels", "taps", "path"});
  for (int64_t path = 0; path < static_cast<int64_t>(kernel_paths().size()); ++path) {
    b->Args({3, 6, path});
  }
}

BENCHMARK(decompose_312_path)->Apply(each_path);
BENCHMARK(reconstruct_312_path)->Apply(each_path);
BENCHMARK(round_trip_scaling)->ArgName("N")->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Arg(16384);

}  // namespace
