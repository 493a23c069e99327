/*
 * Predicts how many entries a reconstruction writes, and finds by trial which lengths and depths
 * give a signal back. The predicted counts come from halving n once per level, remainders dropped,
 * then doubling on the way up. Both searches run the trial from the largest candidate downwards,
 * so the first success is the answer.
 */
#include "engine/rebuild_extent.h"

#include <algorithm>
#include <cmath>

#include "engine/decompose.h"
#include "engine/limits.h"
#include "engine/pyramid.h"
#include "engine/reconstruct.h"
#include "engine/signal_error.h"
#include "engine/wavelet.h"

int16_t synthesis_written(int16_t n, int16_t filter_length) {
  // synthesis_pass writes n + ceil(taps / 2) - 1 pairs and one last output. For n = 4 and six taps
  // that is 6 pairs and 1, so 13 entries, exactly 2n + tail_entries.
  return static_cast<int16_t>(2 * n + 2 * ((filter_length + 1) / 2) - 1);
}

int16_t rebuilt_approximation(int16_t n, int16_t levels, int16_t i, int16_t filter_length) {
  // Level i is the target of level i + 1, whose count is the coarsest doubled.
  const int16_t count = static_cast<int16_t>((n >> levels) << (levels - 2 - i));
  return synthesis_written(count, filter_length);
}

int16_t rebuilt_samples(int16_t n, int16_t levels, int16_t filter_length) {
  // For 100 samples at 3 levels, 12 coarsest coefficients double to 48 here. Two taps then write
  // 97 samples, short of 100, while six taps write 101.
  const int16_t finest = static_cast<int16_t>((n >> levels) << (levels - 1));
  return synthesis_written(finest, filter_length);
}

namespace {

// Angles whose wavelet has the given number of taps: both equal give two, beta 0
// four, others six.
void angles_for(int16_t filter_length, double& alpha, double& beta) {
  alpha = filter_length == 2 ? 0.0 : 0.6;
  beta = filter_length == 2 ? 0.0 : filter_length == 4 ? 0.0 : 1.1;
}

// Far above rounding (about 1e-32 here), far below the share of any sample.
constexpr double exact_error = 1e-20;

}  // namespace

bool rebuilds_exactly(int16_t n, int16_t levels, int16_t filter_length) {
  // Keeps n within the stack arrays below and leaves at least one coefficient at the coarsest
  // level, as the transforms require.
  if (n < 1 || n > max_samples || levels < 1 || levels > max_levels || (n >> levels) < 1) return false;
  double alpha = 0.0, beta = 0.0, wavelet[wavelet_size];
  angles_for(filter_length, alpha, beta);
  design_wavelet(alpha, beta, wavelet);
  double analysis_low[wavelet_size], analysis_high[wavelet_size];
  double synthesis_low[wavelet_size], synthesis_high[wavelet_size];
  const int16_t taps = derive_filters(wavelet, analysis_low, analysis_high, FilterUse::analysis);
  derive_filters(wavelet, synthesis_low, synthesis_high, FilterUse::synthesis);
  double input[signal_capacity] = {}, output[signal_capacity] = {};
  for (int16_t k = 0; k < n; ++k) input[k] = 1.0 + 0.5 * std::sin(0.7 * k) + 0.01 * (k % 7);
  Pyramid analysed = pyramid_alloc(n, levels), rebuilt = pyramid_alloc(n, levels);
  decompose(input, n, analysis_low, analysis_high, taps, levels, analysed);
  // The copy zeroes the finer approximations, so an entry that reconstruct does not write cannot
  // pass with the value decompose left in it.
  pyramid_copy(rebuilt, analysed);
  reconstruct(rebuilt, n, synthesis_low, synthesis_high, taps, levels, output);
  return relative_error(input, output, n) < exact_error;
}

int16_t deepest_exact_level(int16_t n, int16_t filter_length) {
  for (int16_t levels = max_levels; levels >= 1; --levels)
    if (rebuilds_exactly(n, levels, filter_length)) return levels;
  return 0;
}

int16_t longest_exact_count(int16_t most, int16_t levels) {
  for (int16_t n = std::min(most, max_samples); n >= 2; --n)
    if (std::all_of(std::begin(wavelet_tap_counts), std::end(wavelet_tap_counts),
                    [&](int16_t taps) { return rebuilds_exactly(n, levels, taps); }))
      return n;
  return 0;
}
