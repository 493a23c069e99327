#include "lab/noise.h"

#include <cmath>

namespace {

// SplitMix64: a full-period 64-bit generator whose outputs pass the usual tests.
uint64_t split_mix(uint64_t& state) {
  state += 0x9E3779B97F4A7C15u;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Uniform on [-1, 1) in steps of 2^-52.
double symmetric_uniform(uint64_t& state) {
  return static_cast<double>(split_mix(state) >> 11) * 0x1.0p-52 - 1.0;
}

constexpr double ln2 = 0.6931471805599453094;
constexpr double sqrt_half = 0.7071067811865475244;

}  // namespace

// x = m 2^k with m in [sqrt 1/2, sqrt 2), then ln m = 2 atanh z with
// z = (m - 1) / (m + 1), |z| < 0.172: 20 odd powers reach far below a double's
// last bit.
double exact_arithmetic_log(double x) {
  int k = 0;
  double m = std::frexp(x, &k);  // exact: only the exponent changes
  if (m < sqrt_half) {
    m *= 2.0;
    --k;
  }
  const double z = (m - 1.0) / (m + 1.0);
  const double z2 = z * z;
  double sum = 0.0;
  for (int j = 39; j >= 1; j -= 2) sum = sum * z2 + 1.0 / j;
  return 2.0 * z * sum + k * ln2;
}

// Marsaglia's polar method: a point uniform in the unit disc gives two
// independent normal numbers. Each pair of samples has a stream of its own, so
// a sample does not depend on how many points the samples before it rejected.
double gaussian_noise(int64_t seed, int64_t n) {
  const int64_t pair = n / 2;
  uint64_t state = static_cast<uint64_t>(seed) * 0xD1B54A32D192ED03u ^ static_cast<uint64_t>(pair);
  split_mix(state);
  for (;;) {
    const double u = symmetric_uniform(state), v = symmetric_uniform(state);
    const double s = u * u + v * v;
    if (s >= 1.0 || s == 0.0) continue;
    const double factor = std::sqrt(-2.0 * exact_arithmetic_log(s) / s);
    return (n % 2 == 0 ? u : v) * factor;
  }
}
