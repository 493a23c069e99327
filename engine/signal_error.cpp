#include "engine/signal_error.h"

#include <cmath>
#include <limits>

#include "engine/error_sums.h"

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// A silent input has no scale: matching it is no error, anything else is
// infinitely far off. Never a NaN on the panel.
double ratio(double difference_sum, double input_sum) {
  if (input_sum == 0.0) return difference_sum == 0.0 ? 0.0 : infinity;
  return difference_sum / input_sum;
}

// When a square or a sum overflows, or squares may have underflowed, both signals
// are scaled by the power of two that brings their largest sample near 1, which
// leaves the ratio as it was; a sample that is no finite number is as far off as
// can be.
double scaled_relative_error(const double* input, const double* output, int16_t n) {
  double largest = 0.0;
  for (int16_t i = 0; i < n; ++i) {
    if (!std::isfinite(input[i]) || !std::isfinite(output[i])) return infinity;
    largest = std::fmax(largest, std::fmax(std::fabs(input[i]), std::fabs(output[i])));
  }
  if (largest == 0.0) return 0.0;
  const int scale = -std::ilogb(largest);
  double difference_sum = 0.0;
  double input_sum = 0.0;
  for (int16_t i = 0; i < n; ++i) {
    const double in = std::ldexp(input[i], scale);
    const double difference = in - std::ldexp(output[i], scale);
    difference_sum = difference * difference + difference_sum;
    input_sum = in * in + input_sum;
  }
  return ratio(difference_sum, input_sum);
}

}  // namespace

double relative_error(const double* input, const double* output, int16_t n) {
  ErrorSums sums;
  add_error_terms(input, output, 0, n, sums);
  return relative_error_of(sums, input, output, n);
}

double relative_error_of(const ErrorSums& sums, const double* input, const double* output,
                         int16_t n) {
  // Below this a sum may hold squares that underflowed or lost digits as
  // subnormals; scaling is exact, so sums above it would not change.
  constexpr double smallest_safe_sum = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
  const bool overflowed = !std::isfinite(sums.difference) || !std::isfinite(sums.input);
  if (overflowed || sums.difference < smallest_safe_sum || sums.input < smallest_safe_sum) {
    return scaled_relative_error(input, output, n);
  }
  return ratio(sums.difference, sums.input);
}
