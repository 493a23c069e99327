#pragma once
// Thresholds of detail coefficients, taken in orthonormal units. The analysis
// filters carry a factor 1/2 where an orthonormal pair has 1/sqrt 2, so level i's
// details are the orthonormal ones divided by sqrt(2)^(i + 1).
#include <cstdint>
#include <span>

enum class ThresholdMode : int8_t { hard, soft };

// sqrt(2)^(i + 1): level i's details times this are in orthonormal units.
double orthonormal_detail_scale(int16_t i);
// sqrt(2)^levels, for the coarsest approximation.
double orthonormal_approximation_scale(int16_t levels);

// Hard keeps an entry whose magnitude is at least `value` and zeroes the rest; soft
// also moves the kept ones toward 0 by `value`. Both in orthonormal units: each
// entry is compared as entry * scale, and the result is stored back in the array's
// own units (a kept hard entry unchanged). Returns how many entries are non-zero
// afterwards.
int threshold_entries(std::span<double> entries, double scale, ThresholdMode mode, double value);

// sigma * sqrt(2 ln N), with sigma the median magnitude of `finest` (the finest
// level's proper details, already in orthonormal units) over 0.6745.
double universal_threshold(std::span<const double> finest, int16_t signal_length);
