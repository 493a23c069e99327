/*
 * Zeroes or shrinks small detail coefficients and derives a cutoff from the noise seen in the
 * finest level. Entries stay in their array's own units, so threshold_entries needs the scale of
 * the level it is given and a cutoff in orthonormal units.
 */
#include "engine/threshold.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/limits.h"

namespace {

// sqrt(2)^k, exact for an even k.
double root2_power(int k) { return k % 2 == 0 ? std::ldexp(1.0, k / 2) : std::ldexp(std::sqrt(2.0), k / 2); }

}  // namespace

double orthonormal_detail_scale(int16_t i) { return root2_power(i + 1); }

double orthonormal_approximation_scale(int16_t levels) { return root2_power(levels); }

int threshold_entries(std::span<double> entries, double scale, ThresholdMode mode, double value) {
  int kept = 0;
  for (double& entry : entries) {
    const double magnitude = std::fabs(entry * scale);
    // A magnitude equal to the cutoff is kept in hard mode; zeros leave here, so they are not
    // counted even for a cutoff of 0.
    if (magnitude < value || entry == 0.0) {
      entry = 0.0;
      continue;
    }
    if (mode == ThresholdMode::soft) {
      const double shrunk = magnitude - value;
      // Scale 2, cutoff 3 and entry -2.5: magnitude 5 shrinks to 2 and -1 is stored.
      entry = shrunk == 0.0 ? 0.0 : std::copysign(shrunk, entry) / scale;
    }
    if (entry != 0.0) ++kept;
  }
  return kept;
}

// The usual estimate of Gaussian noise: for noise alone the finest details'
// median magnitude is 0.6745 sigma.
double universal_threshold(std::span<const double> finest, int16_t signal_length) {
  double magnitudes[max_samples / 2];
  const std::size_t count = std::min(finest.size(), std::size(magnitudes));
  // Without entries there is no median to take.
  if (count == 0 || signal_length < 2) return 0.0;
  std::transform(finest.begin(), finest.begin() + static_cast<std::ptrdiff_t>(count), magnitudes,
                 [](double v) { return std::fabs(v); });
  std::sort(magnitudes, magnitudes + count);
  const std::size_t half = count / 2;
  const double median = count % 2 != 0 ? magnitudes[half] : (magnitudes[half - 1] + magnitudes[half]) / 2.0;
  return median / 0.6745 * std::sqrt(2.0 * std::log(static_cast<double>(signal_length)));
}
