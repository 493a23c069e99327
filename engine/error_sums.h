#pragma once
// The error's two sums of squares, added sample by sample in order: the one order
// every path keeps. Internal linkage, as in tap_sums.h.
#include "engine/signal_error.h"

namespace {

// Adds the squares of samples from .. to - 1.
inline void add_error_terms(const double* input, const double* output, int from, int to,
                            ErrorSums& sums) {
  double difference_sum = sums.difference;
  double input_sum = sums.input;
  for (int i = from; i < to; ++i) {
    const double difference = input[i] - output[i];
    difference_sum = difference * difference + difference_sum;
    input_sum = input[i] * input[i] + input_sum;
  }
  sums.difference = difference_sum;
  sums.input = input_sum;
}

}  // namespace
