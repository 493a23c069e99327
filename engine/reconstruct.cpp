/*
 * Turns a pyramid back into a signal, one level at a time from the coarsest to the finest. Each
 * level combines its approximation and detail into the approximation of the next finer level, so
 * the pyramid's finer approximations are overwritten on the way, and the finest level writes the
 * signal. Levels go through the active kernel path; the portable functions do the same work as two
 * passes over one target. The finest level is kept apart from the others so that
 * reconstruct_compared can gather the error sums while it writes.
 */
#include "engine/reconstruct.h"

#include <cassert>

#include "engine/error_sums.h"
#include "engine/kernel_paths.h"
#include "engine/tap_sums.h"
#include "engine/transform_checks.h"

double synthesis_odd_taps(const double* coefficients, int16_t j, const double* filter,
                          int16_t filter_length) {
  return parity_tap_sum(coefficients, j, filter, filter_length, 1);
}

double synthesis_even_taps(const double* coefficients, int16_t j, const double* filter,
                           int16_t filter_length) {
  return parity_tap_sum(coefficients, j, filter, filter_length, 0);
}

namespace {

void store(double* target, int16_t r, double value, PassOutput output) {
  // Accumulating reads the target, so a storing pass over the same entries has to come first.
  target[r] = output == PassOutput::store ? value : value + target[r];
}

// Upsampling by two, filtering and dropping the first filter_length - 1 outputs of
// the full convolution, which cancels the delay of the analysis. The tap count is a
// constant here so that the compiler can unroll the short sums; every product and
// sum is still formed in the same order.
template <int16_t filter_length>
void synthesis_pass_taps(const double* coefficients, int16_t n, const double* filter,
                         PassOutput output, double* target) {
  // For n = 4 and six taps, j runs from 2 to 8: six pairs fill entries 0 to 11 and the last odd
  // sum fills entry 12. The highest coefficient index is n + filter_length - 2, which for six taps
  // is n + 4, the last tail entry.
  int16_t j = static_cast<int16_t>(filter_length / 2 - 1);
  const int16_t last = static_cast<int16_t>(n + filter_length - 2);
  int16_t r = 0;
  while (j < last) {
    store(target, r, synthesis_odd_taps(coefficients, j, filter, filter_length), output);
    store(target, static_cast<int16_t>(r + 1),
          synthesis_even_taps(coefficients, static_cast<int16_t>(j + 1), filter, filter_length),
          output);
    r = static_cast<int16_t>(r + 2);
    ++j;
  }
  // The last odd sum has no even partner. With six taps a partner would land on entry 2n + 5, one
  // past a target of 2n + tail_entries.
  store(target, r, synthesis_odd_taps(coefficients, j, filter, filter_length), output);
}

}  // namespace

void synthesis_pass(const double* coefficients, int16_t n, const double* filter,
                    int16_t filter_length, PassOutput output, double* target) {
  // Turns the run-time length into the template's constant. Lengths 1 to 6 are expected; whatever
  // has no case of its own runs with six taps.
  switch (filter_length) {
    case 1: return synthesis_pass_taps<1>(coefficients, n, filter, output, target);
    case 2: return synthesis_pass_taps<2>(coefficients, n, filter, output, target);
    case 3: return synthesis_pass_taps<3>(coefficients, n, filter, output, target);
    case 4: return synthesis_pass_taps<4>(coefficients, n, filter, output, target);
    case 5: return synthesis_pass_taps<5>(coefficients, n, filter, output, target);
    default: return synthesis_pass_taps<6>(coefficients, n, filter, output, target);
  }
}

void synthesis_level_portable(const double* approximation, const double* detail, int16_t n,
                              const double* lowpass, const double* highpass,
                              int16_t filter_length, double* target) {
  // The order matters: storing overwrites what the target held, so running it second would discard
  // the detail's contribution. Both passes use the same n and length and therefore cover the same
  // entries.
  synthesis_pass(approximation, n, lowpass, filter_length, PassOutput::store, target);
  synthesis_pass(detail, n, highpass, filter_length, PassOutput::accumulate, target);
}

void synthesis_compared_portable(const double* approximation, const double* detail, int16_t n,
                                 const double* lowpass, const double* highpass,
                                 int16_t filter_length, double* target,
                                 const double* reference, int16_t count, ErrorSums& sums) {
  synthesis_level_portable(approximation, detail, n, lowpass, highpass, filter_length, target);
  // The terms can be taken only now, because until the highpass pass has finished the target holds
  // the approximation's part alone.
  add_error_terms(reference, target, 0, count, sums);
}

int16_t synthesis_level(const double* approximation, const double* detail, int16_t n,
                        const double* lowpass, const double* highpass, int16_t filter_length,
                        double* target) {
  active_kernel_path().synthesis(approximation, detail, n, lowpass, highpass, filter_length,
                                 target);
  // The count of proper coefficients for the next level, not of entries written: the tail outputs
  // beyond 2n are left out.
  return static_cast<int16_t>(2 * n);
}

namespace {

// The levels above the finest; returns the coefficient count of the finest.
int16_t reconstruct_coarse_levels(Pyramid& pyramid, int16_t n, const double* lowpass,
                                  const double* highpass, int16_t filter_length, int16_t levels) {
  assert(transform_arguments_valid(pyramid, n, filter_length, levels));
  // Counts start from the coarsest level and double, rather than being taken from each level's own
  // size. With n = 100 and 3 levels they go 12, 24, and 48 is returned, although the finest level
  // has 50 coefficients. With 1 level the loop does not run and n / 2 is returned.
  int16_t count = static_cast<int16_t>(n >> levels);
  // Coarse to fine is required, since each step writes the approximation that the next one reads.
  for (int16_t i = static_cast<int16_t>(levels - 1); i >= 1; --i) {
    const LevelBands& band = pyramid.bands[i];
    count = synthesis_level(band.approximation, band.detail, count, lowpass, highpass,
                            filter_length, pyramid.bands[i - 1].approximation);
  }
  return count;
}

}  // namespace

void reconstruct(Pyramid& pyramid, int16_t n, const double* lowpass, const double* highpass,
                 int16_t filter_length, int16_t levels, double* signal) {
  const int16_t count =
      reconstruct_coarse_levels(pyramid, n, lowpass, highpass, filter_length, levels);
  synthesis_level(pyramid.bands[0].approximation, pyramid.bands[0].detail, count, lowpass,
                  highpass, filter_length, signal);
}

double reconstruct_compared(Pyramid& pyramid, int16_t n, const double* lowpass,
                            const double* highpass, int16_t filter_length, int16_t levels,
                            double* signal, const double* reference) {
  const int16_t count =
      reconstruct_coarse_levels(pyramid, n, lowpass, highpass, filter_length, levels);
  ErrorSums sums;
  // count sets how many coefficients are synthesised and n how many samples are compared. Where
  // the level writes fewer than n samples, the rest are compared with whatever signal held before
  // the call.
  active_kernel_path().synthesis_compared(pyramid.bands[0].approximation,
                                          pyramid.bands[0].detail, count, lowpass, highpass,
                                          filter_length, signal, reference, n, sums);
  // The signals are passed along with the sums because a sum that overflowed or is very small, as
  // after an exact rebuild, makes relative_error_of go over the samples again with scaling.
  return relative_error_of(sums, reference, signal, n);
}
