#include "engine/wavelet_family.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/response.h"
#include "engine/wavelet.h"

namespace {

double correlation(std::span<const double, 6> h, int n) {
  double sum = 0.0;
  for (int k = 0; k + n < 6; ++k) sum += h[k] * h[k + n];
  return sum;
}

// The Householder reflection that maps the vector u (of n <= 6) to a multiple of
// its first unit vector, applied to n consecutive rows or columns.
struct Reflector {
  double v[6] = {};
  double scale = 0.0;  // 2 / (v . v); 0: the identity
  int size = 0;

  Reflector(const double* u, int n) : size(n) {
    double norm = 0.0;
    for (int i = 0; i < n; ++i) norm += u[i] * u[i];
    norm = std::sqrt(norm);
    if (norm == 0.0) return;
    for (int i = 0; i < n; ++i) v[i] = u[i];
    v[0] += std::copysign(norm, u[0]);
    double vv = 0.0;
    for (int i = 0; i < n; ++i) vv += v[i] * v[i];
    scale = 2.0 / vv;
  }

  // Rows first .. first + size - 1, columns from .. to.
  void left(double a[6][6], int first, int from, int to) const {
    if (scale == 0.0) return;
    for (int j = from; j <= to; ++j) {
      double dot = 0.0;
      for (int i = 0; i < size; ++i) dot += v[i] * a[first + i][j];
      for (int i = 0; i < size; ++i) a[first + i][j] -= scale * dot * v[i];
    }
  }

  // Columns first .. first + size - 1, rows from .. to.
  void right(double a[6][6], int first, int from, int to) const {
    if (scale == 0.0) return;
    for (int r = from; r <= to; ++r) {
      double dot = 0.0;
      for (int i = 0; i < size; ++i) dot += v[i] * a[r][first + i];
      for (int i = 0; i < size; ++i) a[r][first + i] -= scale * dot * v[i];
    }
  }
};

void to_hessenberg(double a[6][6], int n) {
  for (int k = 0; k + 2 < n; ++k) {
    double u[6];
    for (int i = k + 1; i < n; ++i) u[i - k - 1] = a[i][k];
    const Reflector p(u, n - k - 1);
    p.left(a, k + 1, k, n - 1);
    p.right(a, k + 1, 0, n - 1);
    for (int i = k + 2; i < n; ++i) a[i][k] = 0.0;
  }
}

// The moduli of a 2-by-2 block's eigenvalues, the larger one.
double block_radius(double p, double q, double r, double s) {
  const double half = 0.5 * (p - s);
  const double discriminant = half * half + q * r;
  if (discriminant < 0.0) return std::sqrt(std::fabs(p * s - q * r));  // a complex pair
  const double root = std::sqrt(discriminant), mean = 0.5 * (p + s);
  return std::max(std::fabs(mean + root), std::fabs(mean - root));
}

}  // namespace

double moment_distance(std::span<const double, 6> h) { return std::fabs(wavelet_moment(h.data(), 1)); }

double stopband_energy(std::span<const double, 6> h) {
  return 0.5 - (correlation(h, 1) - correlation(h, 3) / 3.0 + correlation(h, 5) / 5.0) / std::numbers::pi;
}

double sobolev_smoothness(std::span<const double, 6> h) {
  const int moments = vanishing_moments(h.data());
  // L = m0 / ((1 + z)/2)^N in powers of z = e^(-i xi), divided from the top.
  double l[6];
  for (int k = 0; k < 6; ++k) l[k] = 0.5 * h[k];
  int degree = 5;
  for (int m = 0; m < moments; ++m) {
    double quotient[6] = {};
    double carry = 0.0;
    for (int k = degree; k >= 1; --k) {
      quotient[k - 1] = 2.0 * l[k] - carry;
      carry = quotient[k - 1];
    }
    std::copy(quotient, quotient + degree, l);
    --degree;
  }
  // P = |L|^2 = sum p_n e^(-i n xi), p_(-n) = p_n.
  double p[6] = {};
  for (int n = 0; n <= degree; ++n)
    for (int k = 0; k + n <= degree; ++k) p[n] += l[k] * l[k + n];
  auto coefficient = [&](int n) { return std::abs(n) <= degree ? p[std::abs(n)] : 0.0; };
  // T_jm = 2 p_(2j - m) on cosine polynomials: its even part, j, m = 0 .. D.
  double even[6][6] = {};
  for (int j = 0; j <= degree; ++j) {
    even[j][0] = 2.0 * coefficient(2 * j);
    for (int m = 1; m <= degree; ++m) even[j][m] = 2.0 * (coefficient(2 * j - m) + coefficient(2 * j + m));
  }
  return moments - 0.5 * std::log2(spectral_radius(even, degree + 1));
}

WaveletProperties wavelet_properties(std::span<const double, 6> h) {
  return {vanishing_moments(h.data()), moment_distance(h), stopband_energy(h), sobolev_smoothness(h)};
}

// Hessenberg form, then Francis's double-shift QR steps until every block left is
// 1-by-1 or 2-by-2; only the eigenvalues are wanted, so each step touches the
// active block alone.
double spectral_radius(double a[6][6], int n) {
  to_hessenberg(a, n);
  double norm = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = std::max(0, i - 1); j < n; ++j) norm += std::fabs(a[i][j]);
  if (!std::isfinite(norm)) return std::numeric_limits<double>::quiet_NaN();
  const double eps = std::numeric_limits<double>::epsilon();
  double radius = 0.0;
  int hi = n - 1, iterations = 0;
  while (hi >= 0) {
    int lo = hi;
    for (; lo > 0; --lo) {
      double s = std::fabs(a[lo - 1][lo - 1]) + std::fabs(a[lo][lo]);
      if (s == 0.0) s = norm;
      if (std::fabs(a[lo][lo - 1]) <= eps * s) {
        a[lo][lo - 1] = 0.0;
        break;
      }
    }
    if (lo == hi) {
      radius = std::max(radius, std::fabs(a[hi][hi]));
      hi -= 1;
      iterations = 0;
      continue;
    }
    if (lo == hi - 1) {
      radius = std::max(radius, block_radius(a[lo][lo], a[lo][hi], a[hi][lo], a[hi][hi]));
      hi -= 2;
      iterations = 0;
      continue;
    }
    if (++iterations > 200) return std::numeric_limits<double>::quiet_NaN();
    // The shifts are the trailing block's eigenvalues, through their sum and product;
    // now and then an exceptional pair breaks a cycle.
    double sum = a[hi - 1][hi - 1] + a[hi][hi];
    double product = a[hi - 1][hi - 1] * a[hi][hi] - a[hi - 1][hi] * a[hi][hi - 1];
    if (iterations % 10 == 0) {
      const double s = std::fabs(a[hi][hi - 1]) + std::fabs(a[hi - 1][hi - 2]);
      sum = 1.5 * s;
      product = s * s;
    }
    double u[3] = {a[lo][lo] * a[lo][lo] + a[lo][lo + 1] * a[lo + 1][lo] - sum * a[lo][lo] + product,
                   a[lo + 1][lo] * (a[lo][lo] + a[lo + 1][lo + 1] - sum), a[lo + 1][lo] * a[lo + 2][lo + 1]};
    for (int k = lo; k <= hi - 2; ++k) {
      const Reflector p(u, 3);
      p.left(a, k, std::max(lo, k - 1), hi);
      p.right(a, k, lo, std::min(k + 3, hi));
      if (k > lo) a[k + 1][k - 1] = a[k + 2][k - 1] = 0.0;
      u[0] = a[k + 1][k];
      u[1] = a[k + 2][k];
      if (k < hi - 2) u[2] = a[k + 3][k];
    }
    const Reflector p(u, 2);
    p.left(a, hi - 1, hi - 2, hi);
    p.right(a, hi - 1, lo, hi);
    a[hi][hi - 2] = 0.0;
  }
  return radius;
}

double family_grid_angle(int size, int index) {
  return -std::numbers::pi + (index + 0.5) * (2.0 * std::numbers::pi / size);
}

void family_grid(int size, std::span<WaveletProperties> grid) {
  std::vector<double> cosines(static_cast<std::size_t>(size)), sines(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    cosines[i] = std::cos(family_grid_angle(size, i));
    sines[i] = std::sin(family_grid_angle(size, i));
  }
  for (int row = 0; row < size; ++row) {
    const int b = size - 1 - row;
    for (int a = 0; a < size; ++a) {
      const AngleTrig t{cosines[a], sines[a], cosines[b], sines[b], cosines[a] * cosines[b] + sines[a] * sines[b],
                        sines[a] * cosines[b] - cosines[a] * sines[b]};
      double h[6];
      design_wavelet_from_trig(t, h);
      grid[static_cast<std::size_t>(row) * size + a] = wavelet_properties(h);
    }
  }
}
