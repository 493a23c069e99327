#pragma once
// The sum of one output, in the one order every path keeps: from 0.0, tap by tap,
// each product and sum rounded on its own. Internal linkage, so that the files built
// for wider processors inline their own copy instead of sharing one.

namespace {

// filter[d + t] * input[p - t] for t = 0 .. c - 1.
inline double tap_sum(const double* input, int p, const double* filter, int d, int c) {
  double sum = 0.0;
  for (int t = 0; t < c; ++t) sum = sum + filter[d + t] * input[p - t];
  return sum;
}

// filter[2 t + first] * coefficients[j - t] over the taps of one parity.
inline double parity_tap_sum(const double* coefficients, int j, const double* filter,
                             int filter_length, int first) {
  double sum = 0.0;
  for (int t = 0; 2 * t + first < filter_length; ++t) {
    sum = sum + filter[2 * t + first] * coefficients[j - t];
  }
  return sum;
}

}  // namespace
