// The wavelet view's numbers: the cascade's shapes, the filters' responses, the
// vanishing moments and the distance from perfect reconstruction. Known shapes come
// from the design formula's Daubechies angles; PyWavelets is the independent check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cascade.h"
#include "engine/decompose.h"
#include "engine/reconstruct.h"
#include "engine/response.h"
#include "engine_support.h"
#include "python_reference.h"

namespace {

struct Angles {
  const char* name;
  double alpha, beta;
  int16_t taps;
};

// The Daubechies wavelets of two, four and six taps, as the README's experiments
// type them in 15 digits.
constexpr Angles two_tap{"two taps", 0.0, 0.0, 2};
constexpr Angles four_tap{"four taps", 1.04719755119660, 0.0, 4};
constexpr Angles six_tap{"six taps", 1.35980373244182, -0.782106384744400, 6};

struct Shapes {
  int16_t iterations;
  std::vector<double> scaling, wavelet;
  double step() const { return std::ldexp(1.0, -iterations); }
  double at(const std::vector<double>& f, double x) const {
    return f[static_cast<size_t>(std::lround(x / step()))];
  }
};

Shapes shapes_of(const Angles& angles, int16_t iterations) {
  const SideFilters synthesis = side_filters(angles.alpha, angles.beta, FilterUse::synthesis);
  const int32_t points = cascade_points(synthesis.filter_length, iterations);
  Shapes s{iterations, std::vector<double>(points), std::vector<double>(points)};
  std::vector<double> work(points);
  cascade(synthesis.lowpass, synthesis.highpass, synthesis.filter_length, iterations, s.scaling.data(),
          s.wavelet.data(), work.data());
  return s;
}

double inner(const Shapes& s, const std::vector<double>& f, const std::vector<double>& g) {
  double sum = 0.0;
  for (size_t n = 0; n < f.size(); ++n) sum += f[n] * g[n];
  return sum * s.step();
}

TEST(Cascade, TwoTapShapesAreTheBoxAndTheHaarStep) {
  const Shapes s = shapes_of(two_tap, 6);
  ASSERT_EQ(s.scaling.size(), 65u);
  EXPECT_EQ(s.scaling[0], 0.0);
  EXPECT_EQ(s.wavelet[0], 0.0);
  for (size_t n = 1; n <= 64; ++n) {
    EXPECT_EQ(s.scaling[n], 1.0) << n;
    EXPECT_EQ(s.wavelet[n], n <= 32 ? 1.0 : -1.0) << n;
  }
}

// The values at the integers solve phi(k) = sum_j h[j] phi(2k - j) with sum 1: for
// four taps (1 + sqrt 3) / 2 and (1 - sqrt 3) / 2, for six taps the published D6
// values. Halves follow from them: phi(1/2) = (2 + sqrt 3) / 4 for four taps.
TEST(Cascade, FourAndSixTapScalingFunctionsMeetTheirKnownValues) {
  const double r3 = std::sqrt(3.0);
  struct Point {
    double x, value;
  };
  struct Case {
    Angles angles;
    std::vector<Point> points;
  };
  const Case cases[] = {
      {four_tap,
       {{1, (1 + r3) / 2}, {2, (1 - r3) / 2}, {0.5, (2 + r3) / 4}, {1.5, 0}, {2.5, (2 - r3) / 4}, {3, 0}}},
      {six_tap, {{1, 1.286335069}, {2, -0.385836961}, {3, 0.095267546}, {4, 0.004234345}, {5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angles.name);
    const Shapes s = shapes_of(c.angles, 10);
    for (const Point& p : c.points) EXPECT_NEAR(s.at(s.scaling, p.x), p.value, 1e-3) << "x = " << p.x;
  }
}

// What makes them a scaling function and a wavelet of an orthogonal pair, at any
// angles: unit area, unit energy, the wavelet without area and orthogonal to phi.
TEST(Cascade, ShapesAreOrthonormalWithUnitArea) {
  const Angles cases[] = {two_tap,
                          four_tap,
                          six_tap,
                          {"alpha 0.3, beta 0.7", 0.3, 0.7, 6},
                          {"alpha 0.7, beta 0", 0.7, 0.0, 4},
                          {"alpha pi, beta 0", std::numbers::pi, 0.0, 4}};
  for (const Angles& a : cases) {
    SCOPED_TRACE(a.name);
    const Shapes s = shapes_of(a, 8);
    EXPECT_EQ(s.scaling.size(), static_cast<size_t>((a.taps - 1) * 256 + 1));
    double area = 0.0, wavelet_area = 0.0;
    for (size_t n = 0; n < s.scaling.size(); ++n) area += s.scaling[n], wavelet_area += s.wavelet[n];
    EXPECT_NEAR(area * s.step(), 1.0, 1e-12);
    EXPECT_NEAR(wavelet_area * s.step(), 0.0, 1e-12);
    EXPECT_NEAR(inner(s, s.scaling, s.scaling), 1.0, 1e-12);
    EXPECT_NEAR(inner(s, s.wavelet, s.wavelet), 1.0, 1e-12);
    EXPECT_NEAR(inner(s, s.scaling, s.wavelet), 0.0, 1e-12);
  }
}

struct Synthesis {
  SideFilters filters;
  std::vector<double> low, high;
};

Synthesis responses_of(const Angles& a, int16_t points) {
  Synthesis r{side_filters(a.alpha, a.beta, FilterUse::synthesis), std::vector<double>(points), std::vector<double>(points)};
  magnitude_response(r.filters.lowpass, r.filters.filter_length, points, r.low.data());
  magnitude_response(r.filters.highpass, r.filters.filter_length, points, r.high.data());
  return r;
}

// Lowpass 2 at 0 and 0 at pi, the highpass the other way round, the two
// complementary in power; m vanishing moments make the lowpass fall like
// (pi - w)^m near pi, so halving the distance divides it by 2^m.
TEST(Response, EndsPowerComplementAndFlatnessAtPi) {
  const Angles cases[] = {two_tap, four_tap, six_tap, {"alpha 0.3, beta 0.7", 0.3, 0.7, 6}};
  const int moments[] = {1, 2, 3, 1};
  constexpr int16_t points = 257;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Synthesis r = responses_of(cases[i], points);
    EXPECT_NEAR(r.low[0], 2.0, 1e-14);
    EXPECT_NEAR(r.high[0], 0.0, 1e-14);
    EXPECT_NEAR(r.low[points - 1], 0.0, 1e-14);
    EXPECT_NEAR(r.high[points - 1], 2.0, 1e-14);
    for (int16_t j = 0; j < points; ++j)
      EXPECT_NEAR(r.low[j] * r.low[j] + r.high[j] * r.high[j], 4.0, 1e-12) << j;
    const double ratio = r.low[points - 3] / r.low[points - 2];
    EXPECT_NEAR(ratio, std::ldexp(1.0, moments[i]), 0.01);
  }
  const Synthesis haar = responses_of(two_tap, points);
  for (int16_t j = 0; j < points; ++j)
    EXPECT_NEAR(haar.low[j], 2 * std::cos(std::numbers::pi * j / (points - 1) / 2), 1e-14) << j;
}

std::vector<std::vector<double>> pywt_reference(const char* name, int level, int points) {
  const std::string out = run_python_reference(std::string("pywt_reference.py ") + name + " " +
                                               std::to_string(level) + " " + std::to_string(points));
  std::vector<std::vector<double>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream values(line);
    rows.emplace_back();
    for (double v; values >> v;) rows.back().push_back(v);
  }
  return rows;
}

double largest_difference(const std::vector<double>& ours, const std::vector<double>& theirs, double sign) {
  EXPECT_EQ(ours.size(), theirs.size());
  double d = 0.0;
  for (size_t n = 0; n < std::min(ours.size(), theirs.size()); ++n)
    d = std::max(d, std::fabs(ours[n] - sign * theirs[n]));
  return d;
}

// PyWavelets' db2 and db3 are the four- and six-tap angles' wavelets. Its highpass
// has the six-tap wavelet's signs; the four-tap one starts at an odd index, which
// turns the program's wavelet over.
TEST(Cascade, ShapesAndResponsesMatchPyWavelets) {
  struct Case {
    const char* name;
    Angles angles;
    double wavelet_sign;
  };
  const Case cases[] = {{"db2", four_tap, -1.0}, {"db3", six_tap, 1.0}};
  constexpr int16_t level = 8, points = 129;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reference = pywt_reference(c.name, level, points);
    ASSERT_EQ(reference.size(), 4u);
    const Shapes s = shapes_of(c.angles, level);
    const Synthesis r = responses_of(c.angles, points);
    const double differences[] = {largest_difference(s.scaling, reference[0], 1.0),
                                  largest_difference(s.wavelet, reference[1], c.wavelet_sign),
                                  largest_difference(r.low, reference[2], 1.0),
                                  largest_difference(r.high, reference[3], 1.0)};
    for (double d : differences) EXPECT_LT(d, 1e-12);
    std::printf("%s against PyWavelets, largest difference: phi %.3g, psi %.3g, |H| %.3g, |G| %.3g\n", c.name,
                differences[0], differences[1], differences[2], differences[3]);
  }
}

TEST(Figures, VanishingMomentsAndTaps) {
  struct Case {
    Angles angles;
    int16_t moments;
  };
  const Case cases[] = {
      {two_tap, 1},
      {four_tap, 2},
      {six_tap, 3},
      // What the typed 13 digits give, and what rounding to two places loses.
      {{"six taps as typed", 1.3598037324418, -.7821063847444, 6}, 3},
      {{"six taps rounded", 1.36, -0.78, 6}, 1},
      {{"six taps, beta 0", 1.35980373244182, 0.0, 4}, 1},
      {{"alpha pi, beta 0", std::numbers::pi, 0.0, 4}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angles.name);
    const SideFilters side = side_filters(c.angles.alpha, c.angles.beta, FilterUse::analysis);
    EXPECT_EQ(vanishing_moments(side.wavelet), c.moments);
    EXPECT_EQ(side.filter_length, c.angles.taps);
  }
}

// The largest error of one level of the real transform, decomposing an impulse with
// one side's filters and rebuilding it with the other's, over both phases.
double transform_error(const SideFilters& analysis, const SideFilters& synthesis) {
  constexpr int16_t n = 40;
  double worst = 0.0;
  for (int at : {20, 21}) {
    std::vector<double> input(n + tail_entries, 0.0), output(n + tail_entries, 0.0);
    input[at] = 1.0;
    OwnedPyramid pyramid(n, 1);
    decompose(input.data(), n, analysis.lowpass, analysis.highpass, analysis.filter_length, 1,
              pyramid.pyramid);
    reconstruct(pyramid.pyramid, n, synthesis.lowpass, synthesis.highpass, synthesis.filter_length, 1,
                output.data());
    for (int16_t k = 0; k < n; ++k) worst = std::max(worst, std::fabs(output[k] - input[k]));
  }
  return worst;
}

TEST(Figures, ReconstructionDeviationIsWhatTheTransformDoesToAnImpulse) {
  const Angles angles[] = {two_tap,
                           four_tap,
                           six_tap,
                           {"six taps rounded", 1.36, -0.78, 6},
                           {"six taps reversed", -1.35980373244182, 0.782106384744400, 6},
                           {"alpha 0.7, beta 0", 0.7, 0.0, 4}};
  for (const Angles& d : angles) {
    for (const Angles& r : angles) {
      SCOPED_TRACE(std::string(d.name) + " then " + r.name);
      const SideFilters analysis = side_filters(d.alpha, d.beta, FilterUse::analysis);
      const SideFilters synthesis = side_filters(r.alpha, r.beta, FilterUse::synthesis);
      const double deviation =
          reconstruction_deviation(analysis.lowpass, analysis.highpass, analysis.filter_length,
                                   synthesis.lowpass, synthesis.highpass, synthesis.filter_length);
      EXPECT_NEAR(deviation, transform_error(analysis, synthesis), 1e-15);
      if (&d == &r) {
        EXPECT_LT(deviation, 1e-15);
      } else {
        EXPECT_GT(deviation, 1e-3);
      }
    }
  }
}

}  // namespace
