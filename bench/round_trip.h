#pragma once
// Both sides of the engine, their pyramids and signals, as the program holds them,
// for the benchmarks that time the engine (engine_bench, and round_trip_timer on
// this machine and in the browser).
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/decompose.h"
#include "engine/limits.h"
#include "engine/portable_trig.h"
#include "engine/pyramid.h"
#include "engine/reconstruct.h"
#include "engine/signal_error.h"
#include "engine/wavelet.h"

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
  side.filter_length = derive_filters(side.wavelet, side.lowpass, side.highpass, use);
  return side;
}

// Both sides, their pyramids and signals, as the program holds them; the signals
// are sized by the caller's N, not by the program's limit.
struct Workbench {
  Workbench(int16_t samples, int16_t level_count, int64_t taps)
      : n(samples), levels(level_count), analysis(side_for_taps(taps, FilterUse::analysis)),
        synthesis(side_for_taps(taps, FilterUse::synthesis)), input(static_cast<std::size_t>(samples + tail_entries), 0.0),
        output(static_cast<std::size_t>(samples + tail_entries), 0.0),
        coefficients(pyramid_alloc(samples, level_count)), edited(pyramid_alloc(samples, level_count)) {
    // The portable sine, so that the native timer and the browser's start from the
    // same samples and their results can be compared bit for bit.
    for (int16_t i = 0; i < n; ++i) input[i] = portable_sin(0.02 * M_PI * i);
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
  double reconstruct_compared() {
    return ::reconstruct_compared(edited, n, synthesis.lowpass, synthesis.highpass,
                                  synthesis.filter_length, levels, output.data(), input.data());
  }
  // E, C, E as the program runs them: the second E reconstructs and compares.
  double round_trip() {
    decompose_input();
    pyramid_copy(edited, coefficients);
    return reconstruct_compared();
  }

  int16_t n, levels;
  Side analysis, synthesis;
  std::vector<double> input, output;
  Pyramid coefficients, edited;
};
