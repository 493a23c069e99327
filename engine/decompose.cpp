/*
 * Splits a signal into wavelet bands: each level convolves its input with a lowpass and a highpass
 * filter and keeps the even positions. decompose hands each level's approximation to the next, and
 * analysis_level sends the work through the active kernel path. The portable kernel runs
 * analysis_pass once per filter, which turns the tap count into a compile-time constant.
 */
#include "engine/decompose.h"

#include <cassert>

#include "engine/kernel_paths.h"
#include "engine/limits.h"
#include "engine/tap_sums.h"
#include "engine/transform_checks.h"

double analysis_dot(const double* input, int16_t p, const double* filter, int16_t d, int16_t c) {
  return tap_sum(input, p, filter, d, c);
}

namespace {

// Full convolution of the n + 5 input entries, kept at the even positions; the
// input counts as zero outside them, so the ends use only the taps that reach in.
// The tap count is a constant here so that the compiler can unroll the short sums;
// every product and sum is still formed in the same order.
template <int16_t filter_length>
void analysis_pass_taps(const double* input, int16_t n, const double* filter, double* output) {
  const int16_t last_input = static_cast<int16_t>(n + tail_entries - 1);
  int16_t m = 0;
  // Position m has only m + 1 entries at or before it, so six taps shrink to 1, 3 and 5 at m = 0,
  // 2 and 4.
  for (; m < filter_length; m = static_cast<int16_t>(m + 2)) {
    output[m / 2] = analysis_dot(input, m, filter, 0, static_cast<int16_t>(m + 1));
  }
  for (; m <= last_input; m = static_cast<int16_t>(m + 2)) {
    output[m / 2] = analysis_dot(input, m, filter, 0, filter_length);
  }
  // Running to n + 8 gives n / 2 + 5 outputs, the next level's samples and its tail. For n = 312
  // the last entry is 316, so m = 318 and 320 skip 2 and 4 taps and 161 outputs result.
  for (; m <= n + 8; m = static_cast<int16_t>(m + 2)) {
    const int16_t skipped = static_cast<int16_t>(m - last_input);
    output[m / 2] = analysis_dot(input, last_input, filter, skipped,
                                 static_cast<int16_t>(filter_length - skipped));
  }
}

}  // namespace

void analysis_pass(const double* input, int16_t n, const double* filter, int16_t filter_length,
                   double* output) {
  switch (filter_length) {
    case 1: return analysis_pass_taps<1>(input, n, filter, output);
    case 2: return analysis_pass_taps<2>(input, n, filter, output);
    case 3: return analysis_pass_taps<3>(input, n, filter, output);
    case 4: return analysis_pass_taps<4>(input, n, filter, output);
    case 5: return analysis_pass_taps<5>(input, n, filter, output);
    // Every other length runs as six taps, so the filter must then hold six entries.
    default: return analysis_pass_taps<6>(input, n, filter, output);
  }
}

void analysis_level_portable(const double* input, int16_t n, const double* lowpass,
                             const double* highpass, int16_t filter_length,
                             double* approximation, double* detail) {
  // The second pass reads the input again, so approximation must not overlap it.
  analysis_pass(input, n, lowpass, filter_length, approximation);
  analysis_pass(input, n, highpass, filter_length, detail);
}

int16_t analysis_level(const double* input, int16_t n, const double* lowpass,
                       const double* highpass, int16_t filter_length, double* approximation,
                       double* detail) {
  active_kernel_path().analysis(input, n, lowpass, highpass, filter_length, approximation,
                                detail);
  // Counts the samples without the tail, rounded down: 39 give 19, though 24 entries were written.
  return static_cast<int16_t>(n / 2);
}

void decompose(const double* signal, int16_t n, const double* lowpass, const double* highpass,
               int16_t filter_length, int16_t levels, Pyramid& pyramid) {
  assert(transform_arguments_valid(pyramid, n, filter_length, levels));
  const double* input = signal;
  for (int16_t i = 0; i < levels; ++i) {
    LevelBands& band = pyramid.bands[i];
    n = analysis_level(input, n, lowpass, highpass, filter_length, band.approximation,
                       band.detail);
    input = band.approximation;
  }
}
