/*
 * The transforms are checked against hand-worked numbers, against a directly computed convolution
 * and against each other, and then the error measure is checked by itself. Filters come from
 * side_filters, decompose fills a pyramid from a signal and its zero tail, pyramid_copy makes a
 * second pyramid, and reconstruct turns that copy back into samples. Working on the copy keeps the
 * forward result available for comparison. RoundTrip bundles this sequence for the longer signals,
 * while SmallExample holds eight samples that can be followed on paper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/decompose.h"
#include "engine/reconstruct.h"
#include "engine/signal_error.h"
#include "engine_support.h"

namespace {

// Only as many entries as the expected list holds are compared, so a shorter list leaves the rest
// of the buffer unchecked. The comparison is exact: 0.0 and -0.0 match, but a NaN left in the
// buffer fails.
void expect_entries(const double* actual, const std::vector<double>& expected) {
  for (size_t j = 0; j < expected.size(); ++j) {
    EXPECT_EQ(actual[j], expected[j]) << "entry " << j;
  }
}

// Both sides from the start-up angles; N = 8, two levels, samples 1 to 8.
class SmallExample : public testing::Test {
 protected:
  // The 13 input entries are the 8 samples and a tail of 5 zeros, which the filters read past the
  // end of the signal.
  void SetUp() override {
    for (int16_t i = 0; i < 8; ++i) input[i] = i + 1.0;
    decompose(input.data(), 8, analysis.lowpass, analysis.highpass, analysis.filter_length, 2,
              coefficients.pyramid);
    pyramid_copy(edited.pyramid, coefficients.pyramid);
  }
  // The copy is rebuilt, never coefficients itself, so a test can prune edited beforehand and
  // still have the forward result.
  void rebuild() {
    reconstruct(edited.pyramid, 8, synthesis.lowpass, synthesis.highpass,
                synthesis.filter_length, 2, output.data());
  }

  SideFilters analysis = side_filters(0.0, 0.0, FilterUse::analysis);
  SideFilters synthesis = side_filters(0.0, 0.0, FilterUse::synthesis);
  std::vector<double> input = std::vector<double>(13, 0.0);
  std::vector<double> output = std::vector<double>(13, 0.0);
  OwnedPyramid coefficients{8, 2};
  OwnedPyramid edited{8, 2};
};

// Entries are taken at even positions. With lowpass {0.5, 0.5}, the second is 0.5 * 3 + 0.5 * 2 =
// 2.5, and the fifth is 0.5 * 0 + 0.5 * 8 = 4, the last sample spilling into the tail. Highpass
// {-0.5, 0.5} gives 4 there too. The next level treats those five values as its input, so its
// third approximation is 0.5 * 4 + 0.5 * 6.5 = 5.25.
TEST_F(SmallExample, DecomposesEveryEntryTailIncluded) {
  expect_entries(coefficients[0].approximation, {0.5, 2.5, 4.5, 6.5, 4, 0, 0, 0, 0});
  expect_entries(coefficients[0].detail, {-0.5, -0.5, -0.5, -0.5, 4, 0, 0, 0, 0});
  expect_entries(coefficients[1].approximation, {0.25, 3.5, 5.25, 0, 0, 0, 0});
  expect_entries(coefficients[1].detail, {-0.25, -1, 1.25, 0, 0, 0, 0});
}

// The finer approximation comes back from sums and differences of the level below: 0.25 - (-0.25)
// = 0.5, then 3.5 + (-1) = 2.5. All numbers here are exact in binary, hence the error of exactly
// 0.
TEST_F(SmallExample, ReconstructsTheSignalExactly) {
  rebuild();
  expect_entries(edited[0].approximation, {0.5, 2.5, 4.5, 6.5, 4});
  expect_entries(output.data(), {1, 2, 3, 4, 5, 6, 7, 8, 0});
  EXPECT_EQ(relative_error(input.data(), output.data(), 8), 0.0);
}

// Without the finest detail each approximation entry is simply repeated, apart from the first,
// whose earlier copy falls before the output starts. Seven samples are off by 0.5 and the last by
// 4, so the squared difference is 7 * 0.25 + 16 = 17.75. Divided by the input energy of 204, that
// is 71 / 816.
TEST_F(SmallExample, PrunedFinestDetailGivesKnownError) {
  pyramid_prune(edited.pyramid, 1);
  rebuild();
  expect_entries(output.data(), {0.5, 2.5, 2.5, 4.5, 4.5, 6.5, 6.5, 4, 4});
  EXPECT_EQ(relative_error(input.data(), output.data(), 8), 71.0 / 816.0);
}

// The plain definition: full convolution of the zero-extended n + 5 entries, even
// positions kept.
std::vector<double> direct_analysis(const double* input, int16_t n, const double* filter,
                                    int16_t filter_length) {
  std::vector<double> output;
  // A filter of six taps still touches the last input entry, n + 4, at position n + 8, and no
  // later even position does. An n of 39 therefore gives 24 entries, which is 19 plus a tail of 5.
  for (int m = 0; m <= n + 8; m += 2) {
    double sum = 0.0;
    for (int k = 0; k < filter_length; ++k) {
      // The products are added in order of rising k. The results are compared bit for bit with
      // those of decompose, so another order could round differently and fail the test.
      if (m - k >= 0 && m - k <= n + 4) sum = sum + filter[k] * input[m - k];
    }
    output.push_back(sum);
  }
  return output;
}

TEST(Decompose, MatchesDirectConvolutionAndOverwritesEveryEntry) {
  struct Case { int16_t n; int16_t levels; double alpha; double beta; };
  // 312 with 4 levels gives level 3 an odd input count of 39.
  const Case cases[] = {{312, 4, 0.0, 0.0}, {312, 4, 0.3, 0.7}, {100, 3, 0.7, 0.0},
                        {64, 6, 3.141592653589793, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "N " << c.n << " levels " << c.levels);
    const SideFilters side = side_filters(c.alpha, c.beta, FilterUse::analysis);
    const std::vector<double> signal = start_up_sine(c.n);
    OwnedPyramid p(c.n, c.levels);
    // NaN compares unequal to everything, so an entry that decompose leaves unwritten is bound to
    // fail below.
    for (int16_t i = 0; i < c.levels; ++i) {
      for (int16_t j = 0; j < level_count(c.n, i) + tail_entries; ++j) {
        p[i].approximation[j] = p[i].detail[j] = std::numeric_limits<double>::quiet_NaN();
      }
    }
    decompose(signal.data(), c.n, side.lowpass, side.highpass, side.filter_length, c.levels,
              p.pyramid);
    const double* level_input = signal.data();
    int16_t n = c.n;
    for (int16_t i = 0; i < c.levels; ++i) {
      SCOPED_TRACE(testing::Message() << "level " << i);
      const std::vector<double> low = direct_analysis(level_input, n, side.lowpass,
                                                      side.filter_length);
      const std::vector<double> high = direct_analysis(level_input, n, side.highpass,
                                                       side.filter_length);
      // Comparing sizes first also stops the test before the comparisons read past a band when the
      // counts disagree.
      ASSERT_EQ(low.size(), static_cast<size_t>(level_count(c.n, i) + tail_entries));
      expect_entries(p[i].approximation, low);
      expect_entries(p[i].detail, high);
      // The approximation just checked, tail included, is the input of the next level, so both it
      // and n have to move on together.
      level_input = p[i].approximation;
      n = level_count(c.n, i);
    }
  }
}

struct RoundTrip {
  RoundTrip(double alpha, double beta, int16_t size_n, int16_t depth)
      : analysis(side_filters(alpha, beta, FilterUse::analysis)), synthesis(side_filters(alpha, beta, FilterUse::synthesis)),
        n(size_n), levels(depth), input(start_up_sine(size_n)), coefficients(size_n, depth),
        edited(size_n, depth) {}

  // Refilling output and copying the pyramid anew lets run be called after the filters or the
  // input have been replaced. The value passed in marks the samples that reconstruct doesn't
  // write.
  void run(double before = 0.0) {
    output.assign(signal_capacity, before);
    decompose(input.data(), n, analysis.lowpass, analysis.highpass, analysis.filter_length,
              levels, coefficients.pyramid);
    pyramid_copy(edited.pyramid, coefficients.pyramid);
    reconstruct(edited.pyramid, n, synthesis.lowpass, synthesis.highpass,
                synthesis.filter_length, levels, output.data());
  }
  double error() const { return relative_error(input.data(), output.data(), n); }

  SideFilters analysis, synthesis;
  int16_t n, levels;
  std::vector<double> input, output;
  OwnedPyramid coefficients, edited;
};

// The angles cover filters of two, four and six taps, and the last pair gives three non-zero
// coefficients widened to four taps. The shapes go down to two samples at one level.
TEST(Reconstruct, SameWaveletGivesBackSignalAndApproximations) {
  const double angles[][2] = {{0.0, 0.0}, {1.5707963267948966, 0.0}, {3.141592653589793, 0.0},
                              {0.7, 0.0}, {0.3, 0.7}, {-2.0, 1.1}, {-2e-15, 0.0}};
  const int16_t shapes[][2] = {{312, 3}, {64, 6}, {256, 6}, {100, 2}, {8, 2}, {2, 1}};
  for (const auto& a : angles) {
    for (const auto& s : shapes) {
      SCOPED_TRACE(testing::Message() << "alpha " << a[0] << " beta " << a[1] << " N "
                                      << s[0] << " levels " << s[1]);
      RoundTrip trip(a[0], a[1], s[0], s[1]);
      trip.run();
      // The measure is a ratio of squares, so 1e-28 corresponds to a relative deviation of about
      // 1e-14 in the samples.
      EXPECT_LE(trip.error(), 1e-28);
      for (int16_t j = 0; j < s[0] + tail_entries; ++j) {
        ASSERT_NEAR(trip.output[j], trip.input[j], 1e-13) << "sample " << j;
      }
      // The coarsest approximation is left out because reconstruct starts from it instead of
      // rebuilding it.
      for (int16_t i = 0; i + 1 < s[1]; ++i) {
        for (int16_t j = 0; j < level_count(s[0], i) + tail_entries; ++j) {
          ASSERT_NEAR(trip.edited[i].approximation[j], trip.coefficients[i].approximation[j],
                      1e-13) << "level " << i << " entry " << j;
        }
      }
    }
  }
}

// The number of samples written is the coarsest count times 2^levels, plus the taps less one.
// Halving 312 four times, rounding down, gives 19, so two taps reach 19 * 16 + 1 = 305 and six
// taps reach 309. At three levels the count is 39, and 39 * 8 + 5 = 317.
TEST(Reconstruct, WritesOnlyWhatTheCoarsestCountReaches) {
  const double sentinel = 7.0;
  struct Case { int16_t levels; double alpha; double beta; int16_t written; };
  const Case cases[] = {{4, 0.0, 0.0, 305}, {4, 0.3, 0.7, 309}, {3, 0.3, 0.7, 317}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "levels " << c.levels << " alpha " << c.alpha);
    RoundTrip trip(c.alpha, c.beta, 312, c.levels);
    trip.run(sentinel);
    for (int16_t j = 0; j < signal_capacity; ++j) {
      if (j < c.written) {
        EXPECT_NE(trip.output[j], sentinel) << "sample " << j;
      } else {
        EXPECT_EQ(trip.output[j], sentinel) << "sample " << j;
      }
    }
    // Where the writes reach the end of the buffer, the samples past 312 must come out as the zero
    // tail, up to rounding.
    if (c.written == signal_capacity) {
      for (int16_t j = 312; j < signal_capacity; ++j) EXPECT_NEAR(trip.output[j], 0.0, 1e-13);
    }
  }
}

TEST(Reconstruct, MismatchedWaveletsGiveLargeError) {
  // The two passes swap which side gets the angles 0.3 and 0.7. The filters are replaced before
  // run, as it uses whatever the members hold then.
  for (int16_t flip = 0; flip < 2; ++flip) {
    RoundTrip trip(0.0, 0.0, 312, 3);
    trip.analysis = side_filters(flip ? 0.0 : 0.3, flip ? 0.0 : 0.7, FilterUse::analysis);
    trip.synthesis = side_filters(flip ? 0.3 : 0.0, flip ? 0.7 : 0.0, FilterUse::synthesis);
    trip.run();
    EXPECT_GT(trip.error(), 0.50);
    EXPECT_LT(trip.error(), 0.52);
  }
}

TEST(SignalError, RatioOfSquaredDifferenceToInputEnergy) {
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case { std::vector<double> input, output; double expected; };
  // An input without energy gives 0 if the output equals it and infinity otherwise. In the case
  // with 1.5e308 even the plain difference, 3e308, exceeds the range of a double, yet the ratio
  // must be 4.
  const Case cases[] = {
      {{1, -2, 3}, {1, -2, 3}, 0.0},
      {{1, -2, 3}, {0, 0, 0}, 1.0},
      {{3, 4, 0}, {3, 0, 0}, 16.0 / 25.0},
      {{0, 0, 0}, {0, 0, 0}, 0.0},
      {{0, 0, 0}, {0, 1, 0}, infinity},
      // Squares beyond the range of a double still give the ratio, and an output
      // that is no number is infinitely far off, never a NaN.
      {{1e300, 0, 0}, {0, 0, 0}, 1.0},
      {{1.5e308, -1.5e308, 0}, {-1.5e308, 1.5e308, 0}, 4.0},
      {{1e300, 2, 3}, {std::nan(""), 0, 0}, infinity},
  };
  for (const Case& c : cases) {
    // Entries past n must not count.
    std::vector<double> input = c.input, output = c.output;
    input.push_back(5.0);
    output.push_back(-5.0);
    EXPECT_EQ(relative_error(input.data(), output.data(), 3), c.expected);
  }
}

// The ratio does not depend on the signals' scale: squares that underflow or
// overflow must not turn it into 0 or infinity.
TEST(SignalError, SameRatioAtEveryScale) {
  // At the smallest scale -0.5 * 4.9e-324 rounds to zero. The ratios still hold, because the
  // outputs are made from the input after that rounding.
  const double scales[] = {4.9e-324, 1e-320, 1e-310, 1e-300, 1e-200, 1e-170, 1e-160,
                           1e-100,   1.0,    1e100,  1e200,  1e300,  1e308};
  const double pattern[] = {1.0, -0.5, 1.25, 0.0};
  for (const double scale : scales) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    std::vector<double> input, zero(4, 0.0), negated;
    for (const double p : pattern) input.push_back(p * scale);
    // A negated output differs from the input by twice its value, so the ratio is 2 squared.
    for (const double v : input) negated.push_back(-v);
    EXPECT_EQ(relative_error(input.data(), zero.data(), 4), 1.0);
    EXPECT_EQ(relative_error(input.data(), negated.data(), 4), 4.0);
    EXPECT_EQ(relative_error(input.data(), input.data(), 4), 0.0);
  }
  // A mismatched wavelet at scales where the transforms themselves stay exact to
  // 15 digits gives the error of the unscaled signal.
  double unscaled_error = 0.0;
  // The scale 1.0 has to come first, since its error is what the later scales are compared with.
  for (const double scale : {1.0, 1e-300, 1e-250, 1e-170, 1e-100, 1e100, 1e300}) {
    RoundTrip trip(0.0, 0.0, 312, 3);
    trip.analysis = side_filters(0.3, 0.7, FilterUse::analysis);
    for (double& sample : trip.input) sample *= scale;
    trip.run();
    if (scale == 1.0) unscaled_error = trip.error();
    EXPECT_NEAR(trip.error(), unscaled_error, unscaled_error * 1e-12) << "scale " << scale;
  }
}

}  // namespace
