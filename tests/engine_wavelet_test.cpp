/*
 * Wavelet design and filter derivation are checked against tables of expected coefficients and
 * taps. Each set of angles goes through design_wavelet, and the result goes through derive_filters
 * twice, once for each use. Hand-made wavelets skip the design step, to reach spans of odd length
 * at either end of the array.
 */
#include <gtest/gtest.h>

#include "engine/wavelet.h"
#include "engine_support.h"

namespace {

constexpr double half_pi = 1.5707963267948966;
constexpr double pi = 3.141592653589793;

// Both filter pairs of one wavelet; taps past filter_length must be 0.0.
struct ExpectedFilters {
  int16_t filter_length;
  double analysis_lowpass[6];
  double analysis_highpass[6];
  double synthesis_lowpass[6];
  double synthesis_highpass[6];
};

struct WaveletCase {
  double alpha;
  double beta;
  double wavelet[6];
  ExpectedFilters filters;
};

// For both sets of angles, the coefficients at even indices add up to 1 and so do those at odd
// indices: b07 + d07 and c07 + e07 here.
constexpr double b07 = 0.43968774997660128, c07 = 1.2045299372610897;
constexpr double d07 = 0.56031225002339872, e07 = -0.20452993726108974;

constexpr double a37 = 0.07753854239263287, b37 = -0.21241777968225115;
constexpr double c37 = 0.76582132584711732, d37 = 1.1552396681557678;
constexpr double e37 = 0.15664013176024981, f37 = 0.057178111526483367;

constexpr double c_low = 1 - 1e-15, d_high = 1 + 1e-15;  // alpha -2e-15, beta 0

// The synthesis lowpass is the wavelet's non-zero span as it stands; the analysis lowpass is that
// span reversed and halved. The highpass filters swap these orders, negating coefficients from
// even wavelet indices. The sign thus follows the index in the wavelet, not the tap's position.
const WaveletCase wavelet_cases[] = {
    {0.0, 0.0, {0, 0, 1, 1, 0, 0}, {2, {0.5, 0.5}, {-0.5, 0.5}, {1, 1}, {1, -1}}},
    {1.25, 1.25, {0, 0, 1, 1, 0, 0}, {2, {0.5, 0.5}, {-0.5, 0.5}, {1, 1}, {1, -1}}},
    {-3.0, -3.0, {0, 0, 1, 1, 0, 0}, {2, {0.5, 0.5}, {-0.5, 0.5}, {1, 1}, {1, -1}}},
    // Starting at an odd index flips the highpass signs.
    {half_pi, 0.0, {0, 1, 1, 0, 0, 0}, {2, {0.5, 0.5}, {0.5, -0.5}, {1, 1}, {-1, 1}}},
    // Interior zeros are kept.
    {pi, 0.0, {0, 1, 0, 0, 1, 0},
     {4, {0.5, 0, 0, 0.5}, {0.5, 0, 0, -0.5}, {1, 0, 0, 1}, {-1, 0, 0, 1}}},
    {0.7, 0.0, {0, b07, c07, d07, e07, 0},
     {4, {e07 / 2, d07 / 2, c07 / 2, b07 / 2}, {b07 / 2, -c07 / 2, d07 / 2, -e07 / 2},
      {b07, c07, d07, e07}, {-e07, d07, -c07, b07}}},
    {0.3, 0.7, {a37, b37, c37, d37, e37, f37},
     {6, {f37 / 2, e37 / 2, d37 / 2, c37 / 2, b37 / 2, a37 / 2},
      {-a37 / 2, b37 / 2, -c37 / 2, d37 / 2, -e37 / 2, f37 / 2},
      {a37, b37, c37, d37, e37, f37}, {f37, -e37, d37, -c37, b37, -a37}}},
    // Three non-zero coefficients: the zero behind them becomes a tap.
    {-2e-15, 0.0, {0, -1e-15, c_low, d_high, 0, 0},
     {4, {0, d_high / 2, c_low / 2, -0.5e-15}, {-0.5e-15, -c_low / 2, d_high / 2, 0},
      {-1e-15, c_low, d_high, 0}, {0, d_high, -c_low, -1e-15}}},
};

// All six taps are compared, so those past the filter length must equal zero. A -0.0 passes as
// zero.
void expect_taps(const double* actual, const double* expected) {
  for (int16_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(testing::Message() << "tap " << i);
    expect_digits(actual[i], expected[i]);
  }
}

void expect_filters(const double wavelet[6], const ExpectedFilters& expected) {
  double lowpass[6], highpass[6];
  EXPECT_EQ(derive_filters(wavelet, lowpass, highpass, FilterUse::analysis), expected.filter_length);
  expect_taps(lowpass, expected.analysis_lowpass);
  expect_taps(highpass, expected.analysis_highpass);
  // The second call reuses the same arrays, so a tap left over from the analysis filters would
  // show up here.
  EXPECT_EQ(derive_filters(wavelet, lowpass, highpass, FilterUse::synthesis), expected.filter_length);
  expect_taps(lowpass, expected.synthesis_lowpass);
  expect_taps(highpass, expected.synthesis_highpass);
}

TEST(Wavelet, DesignsWaveletAndBothFilterPairs) {
  for (const WaveletCase& c : wavelet_cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " beta " << c.beta);
    double wavelet[6];
    design_wavelet(c.alpha, c.beta, wavelet);
    expect_taps(wavelet, c.wavelet);
    expect_filters(wavelet, c.filters);
  }
}

// A magnitude of 1e-15 is kept and anything smaller becomes 0.0. This decides the filter length,
// since the span runs between the outermost non-zero coefficients.
TEST(Wavelet, KeepsMagnitudeOfExactlyTheThreshold) {
  double wavelet[6];
  design_wavelet(2e-15, 0.0, wavelet);
  EXPECT_EQ(wavelet[1], 1e-15);

  design_wavelet(-2e-15, 0.0, wavelet);
  EXPECT_EQ(wavelet[1], -1e-15);
  EXPECT_EQ(wavelet[4], 0.0);  // 9.99e-16 before clearing
}

struct SpanCase {
  double wavelet[6];
  ExpectedFilters filters;
};

// An odd span ending at f takes in the zero before it instead.
const SpanCase odd_span_cases[] = {
    {{0, 0, 0, 0.5, 1, 0.5},
     {4, {0.25, 0.5, 0.25, 0}, {0, 0.25, -0.5, 0.25}, {0, 0.5, 1, 0.5}, {0.5, -1, 0.5, 0}}},
    {{0.25, 0.5, 0.75, 0.5, 0.25, 0},
     {6, {0, 0.125, 0.25, 0.375, 0.25, 0.125}, {-0.125, 0.25, -0.375, 0.25, -0.125, 0},
      {0.25, 0.5, 0.75, 0.5, 0.25, 0}, {0, -0.25, 0.5, -0.75, 0.5, -0.25}}},
    {{0, 0.2, 0.4, 0.6, 0.8, 1},
     {6, {0.5, 0.4, 0.3, 0.2, 0.1, 0}, {0, 0.1, -0.2, 0.3, -0.4, 0.5},
      {0, 0.2, 0.4, 0.6, 0.8, 1}, {1, -0.8, 0.6, -0.4, 0.2, 0}}},
};

// Filter lengths must be even. In {0, 0, 0, 0.5, 1, 0.5} the span of three can't grow past the
// last index, so it starts one earlier and gives the lowpass {0, 0.5, 1, 0.5}. A span from index 0
// to 4 takes in index 5 instead.
TEST(Wavelet, WidensOddSpanAtEitherEnd) {
  for (const SpanCase& c : odd_span_cases) expect_filters(c.wavelet, c.filters);
}

}  // namespace
