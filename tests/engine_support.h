#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/limits.h"
#include "engine/pyramid.h"
#include "engine/wavelet.h"

// One side's wavelet and filters, as the state keeps them.
struct SideFilters {
  double wavelet[6];
  double lowpass[6];
  double highpass[6];
  int16_t filter_length;
};

inline SideFilters side_filters(double alpha, double beta, FilterUse use) {
  SideFilters side;
  design_wavelet(alpha, beta, side.wavelet);
  side.filter_length = derive_filters(side.wavelet, side.lowpass, side.highpass,
                                      use);
  return side;
}

// A pyramid with the indexing the tests read it by.
struct OwnedPyramid {
  OwnedPyramid(int16_t n, int16_t levels) : pyramid(pyramid_alloc(n, levels)) {}
  LevelBands& operator[](int16_t i) { return pyramid.bands[i]; }

  Pyramid pyramid;
};

// The start-up sine: period 100 samples, argument formed in extended precision.
inline std::vector<double> start_up_sine(int16_t n, int16_t size = signal_capacity) {
  std::vector<double> signal(size, 0.0);
  const long double step = static_cast<long double>(0.02) * static_cast<long double>(M_PI);
  for (int16_t i = 0; i < n; ++i) signal[i] = std::sin(static_cast<double>(step * i));
  return signal;
}

// Equal to 15 significant digits; an expected 0.0 must be met exactly.
inline void expect_digits(double actual, double expected) {
  if (expected == 0.0) {
    EXPECT_EQ(actual, 0.0);
  } else {
    EXPECT_NEAR(actual, expected, 5e-15 * std::fabs(expected));
  }
}
