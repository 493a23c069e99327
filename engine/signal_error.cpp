#include "engine/signal_error.h"

#include <limits>

double relative_error(const double* input, const double* output, int16_t n) {
  double difference_sum = 0.0;
  double input_sum = 0.0;
  for (int16_t i = 0; i < n; ++i) {
    const double difference = input[i] - output[i];
    difference_sum = difference * difference + difference_sum;
    input_sum = input[i] * input[i] + input_sum;
  }
  // A silent input has no scale: matching it is no error, anything else is
  // infinitely far off. Never a NaN on the panel.
  if (input_sum == 0.0) {
    return difference_sum == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return difference_sum / input_sum;
}
