#include "engine/wavelet_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/named_wavelets.h"
#include "engine/response.h"
#include "engine/wavelet.h"

namespace {

struct NamedCase {
  const char* name;
  double h[6];
  int moments;
  double stopband, smoothness;
};

struct PointCase {
  const char* name;
  double alpha, beta;
  int moments;
  double stopband, smoothness;
};

// From tests/wavelet_family_reference.py: NumPy, with the whole transfer operator
// rather than its even part.
const NamedCase named[] = {
    {"haar", {0, 0, 1, 1, 0, 0}, 1, 0.18169011381620931, 0.5},
    {"haar mirrored", {0, 0, 1, 1, 0, 0}, 1, 0.18169011381620931, 0.5},
    {"d4", {0, 0.6830127018922193, 1.1830127018922192, 0.3169872981077807, -0.1830127018922193, 0}, 2, 0.12863846611891094, 1},
    {"d4 mirrored", {0, -0.1830127018922193, 0.3169872981077807, 1.1830127018922192, 0.6830127018922193, 0}, 2, 0.12863846611891083, 1},
    {"d6", {0.47046720778416373, 1.1411169158314438, 0.65036500052623247, -0.19093441556832741, -0.12083220831039621, 0.049817499736883764}, 3, 0.10476522465512655, 1.415037499278843},
    {"d6 mirrored", {0.049817499736883764, -0.12083220831039621, -0.19093441556832741, 0.65036500052623247, 1.1411169158314438, 0.47046720778416373}, 3, 0.10476522465512655, 1.415037499278843},
    {"c6", {-0.10285945694153692, 0.47785945694153692, 1.2057189138830737, 0.54428108611692616, -0.10285945694153692, -0.02214054305846308}, 2, 0.12631876195710551, 1.0217460918841819},
    {"c6 mirrored", {-0.02214054305846308, -0.10285945694153692, 0.54428108611692616, 1.2057189138830737, 0.47785945694153692, -0.10285945694153692}, 2, 0.12631876195710551, 1.0217460918841819},
};

const PointCase points[] = {
    {"on the curve", 2, 1.4868445842416922, 2, 0.14114302741030088, 0.902342511053142},
    {"on the curve", 2, -1.4868445842416922, 2, 0.31707935557058942, 0.31868824072026514},
    {"on the curve", 2.5, 1.8766880420098582, 2, 0.17855563113501377, 0.70680676251673136},
    {"on the curve", 2.5, -1.8766880420098582, 2, 0.48153025021958218, 0.04011827902866516},
    {"on the curve", 3, 2.0828774721939856, 2, 0.27584383212596619, 0.40981313117680096},
    {"on the curve", 3, -2.0828774721939856, 2, 0.36826150113809858, 0.22022155950627087},
    {"on the curve", -2.2000000000000002, 1.6594133832191433, 2, 0.41463309935288217, 0.14123576886051636},
    {"on the curve", -2.2000000000000002, -1.6594133832191433, 2, 0.15189873310593505, 0.83557024951126291},
    {"on the curve", 1.8999999999999999, 1.3931530479648522, 2, 0.1371594710244381, 0.9305510303335216},
    {"on the curve", 1.8999999999999999, -1.3931530479648522, 2, 0.26341616102319354, 0.44002288097822739},
    {"random", -2.1347572561981796, 0.45383130469519184, 1, 0.33898934977597162, 0.2173629457739229},
    {"random", -0.77198008212405078, -1.1125310762394682, 1, 0.24996862315868373, 0.33111710683130002},
    {"random", 1.1725296402422964, 2.967121373515087, 1, 0.63328142599432724, 0.0095250454735601453},
    {"random", 2.9331809432537872, 1.0762997302392705, 1, 0.48918530969802632, 0.065022170482996744},
    {"random", 2.074089308243245, -0.25313797709653718, 1, 0.32693449853282064, 0.22598294001480834},
    {"random", -1.1493355857399532, 0.26738866849173082, 1, 0.12615523238674958, 0.93519124550697719},
    {"random", 0.63600522886776378, 2.5951263715000819, 1, 0.59392824216799245, 0.014370294084231738},
    {"the diagonal", 1, 1, 1, 0.18169011381620931, 0.5},
};

void expect_properties(const char* name, std::span<const double, 6> h, int moments, double stopband, double s) {
  const WaveletProperties p = wavelet_properties(h);
  EXPECT_EQ(p.moments, moments) << name;
  EXPECT_NEAR(p.stopband, stopband, 1e-12) << name;
  EXPECT_NEAR(p.smoothness, s, 1e-9) << name;
}

TEST(WaveletFamily, PropertiesMatchTheReference) {
  for (const NamedCase& c : named) expect_properties(c.name, c.h, c.moments, c.stopband, c.smoothness);
  for (const PointCase& c : points) {
    double h[6];
    design_wavelet(c.alpha, c.beta, h);
    expect_properties(c.name, h, c.moments, c.stopband, c.smoothness);
  }
}

TEST(WaveletFamily, KnownValuesInClosedForm) {
  const double two_taps[6] = {0, 0, 1, 1, 0, 0};
  EXPECT_DOUBLE_EQ(stopband_energy(two_taps), 0.5 - 1.0 / std::numbers::pi);
  EXPECT_NEAR(sobolev_smoothness(two_taps), 0.5, 1e-14);
  const NamedWavelet* d6 = find_named_wavelet("d6");
  EXPECT_NEAR(sobolev_smoothness(d6->wavelet), 3.0 - std::log2(3.0), 1e-12);
  EXPECT_EQ(vanishing_moments(d6->wavelet), 3);
  EXPECT_LT(moment_distance(d6->wavelet), 1e-15);
}

// Off the curve of two moments by more than the tolerance, a wavelet counts one,
// and its distance says how far it is.
TEST(WaveletFamily, TheToleranceSeparatesTheCurve) {
  const double alpha = 2.0, beta = std::acos(std::cos(alpha) + 0.5);
  double on[6], off[6];
  design_wavelet(alpha, beta, on);
  design_wavelet(alpha, beta + 1e-6, off);
  EXPECT_EQ(vanishing_moments(on), 2);
  EXPECT_EQ(vanishing_moments(off), 1);
  EXPECT_GT(moment_distance(off), 1e-9);
}

TEST(SpectralRadius, MatchesKnownMatrices) {
  double rotation[6][6] = {{0, -2}, {2, 0}};  // eigenvalues +-2i
  EXPECT_NEAR(spectral_radius(rotation, 2), 2.0, 1e-15);
  double triangular[6][6] = {{1, 5, 7}, {0, -3, 2}, {0, 0, 2}};
  EXPECT_NEAR(spectral_radius(triangular, 3), 3.0, 1e-14);
  double jordan[6][6] = {{2, 1, 0, 0}, {0, 2, 1, 0}, {0, 0, 2, 1}, {0, 0, 0, 2}};
  EXPECT_NEAR(spectral_radius(jordan, 4), 2.0, 1e-3);  // a defective eigenvalue is ill-conditioned
  // The companion matrix of (x - 1)(x + 2)(x - 3)(x^2 + 16) = x^5 - 2x^4 + 11x^3 -
  // 26x^2 - 80x + 96: the radius, 4, comes from a complex pair.
  double companion[6][6] = {};
  const double coefficients[5] = {-2, 11, -26, -80, 96};
  for (int j = 0; j < 5; ++j) companion[0][j] = -coefficients[j];
  for (int i = 1; i < 5; ++i) companion[i][i - 1] = 1.0;
  EXPECT_NEAR(spectral_radius(companion, 5), 4.0, 1e-12);
}

}  // namespace
