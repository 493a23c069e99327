#pragma once
#include <cstdint>

// Sum of squared differences over the input's energy, first n samples only.
double relative_error(const double* input, const double* output, int16_t n);

// The two sums relative_error forms, sample by sample from the first: the squared
// differences and the input's squares.
struct ErrorSums {
  double difference = 0.0;
  double input = 0.0;
};
// relative_error from the sums over all n samples of the same signals.
double relative_error_of(const ErrorSums& sums, const double* input, const double* output,
                         int16_t n);
