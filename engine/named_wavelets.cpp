#include "engine/named_wavelets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/wavelet.h"

namespace {

// Closed forms of the Daubechies and coiflet filters, scaled to sum 2.
const double root3 = std::sqrt(3.0);
const double root7 = std::sqrt(7.0);
const double root10 = std::sqrt(10.0);
const double daub6 = std::sqrt(5.0 + 2.0 * root10);

const NamedWavelet table[] = {
    {"haar", "db1", {0.0, 0.0, 1.0, 1.0, 0.0, 0.0}},
    {"d4", "db2", {0.0, (1.0 + root3) / 4.0, (3.0 + root3) / 4.0, (3.0 - root3) / 4.0, (1.0 - root3) / 4.0, 0.0}},
    {"d6",
     "db3",
     {(1.0 + root10 + daub6) / 16.0, (5.0 + root10 + 3.0 * daub6) / 16.0, (10.0 - 2.0 * root10 + 2.0 * daub6) / 16.0,
      (10.0 - 2.0 * root10 - 2.0 * daub6) / 16.0, (5.0 + root10 - 3.0 * daub6) / 16.0,
      (1.0 + root10 - daub6) / 16.0}},
    {"c6",
     "coif1",
     {(1.0 - root7) / 16.0, (5.0 + root7) / 16.0, (14.0 + 2.0 * root7) / 16.0, (14.0 - 2.0 * root7) / 16.0,
      (1.0 - root7) / 16.0, (-3.0 + root7) / 16.0}},
};

constexpr double pi = std::numbers::pi;
// An angle this close to 0 is the closed form's rounding, and 0 types shorter.
constexpr double angle_residue = 1e-14;

double wrapped(double angle) {
  if (angle > pi) angle -= 2.0 * pi;
  if (angle < -pi) angle += 2.0 * pi;
  return std::fabs(angle) < angle_residue ? 0.0 : angle;
}

double largest_difference(const double x[6], const double y[6]) {
  double most = 0.0;
  for (int k = 0; k < 6; ++k) most = std::max(most, std::fabs(x[k] - y[k]));
  return most;
}

}  // namespace

std::span<const NamedWavelet> named_wavelets() { return table; }

const NamedWavelet* find_named_wavelet(std::string_view name) {
  for (const NamedWavelet& w : table)
    if (w.name == name || w.also_known == name) return &w;
  return nullptr;
}

// The design gives c - d = sin(alpha - beta) and c + d - 1 = cos(alpha - beta),
// hence delta = alpha - beta; and a + b = (1 + sin alpha - sin beta - cos delta) / 2,
// where sin alpha - sin beta = 2 cos(alpha - delta / 2) sin(delta / 2). That leaves
// two candidates for alpha; the one whose design is the wavelet wins.
WaveletAngles angles_for_wavelet(const double wavelet[6]) {
  const double a = wavelet[0], b = wavelet[1], c = wavelet[2], d = wavelet[3];
  const double delta = std::atan2(c - d, c + d - 1.0);
  const double half_sine = std::sin(delta / 2.0);
  // delta 0 is the two-tap wavelet, which any equal pair of angles designs.
  if (std::fabs(half_sine) < angle_residue) return {0.0, 0.0};
  const double x = std::clamp((2.0 * (a + b) - 1.0 + std::cos(delta)) / (2.0 * half_sine), -1.0, 1.0);
  WaveletAngles best{0.0, 0.0};
  double best_difference = INFINITY;
  for (const double sign : {1.0, -1.0}) {
    const double alpha = delta / 2.0 + sign * std::acos(x);
    const WaveletAngles candidate{wrapped(alpha), wrapped(alpha - delta)};
    double designed[6];
    design_wavelet(candidate.alpha, candidate.beta, designed);
    const double difference = largest_difference(designed, wavelet);
    if (difference < best_difference) {
      best = candidate;
      best_difference = difference;
    }
  }
  return best;
}
