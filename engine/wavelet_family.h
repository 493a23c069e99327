#pragma once
// What the map of the two-angle family shows at each point: properties of the
// six-tap wavelet designed there, read from its coefficients a..f as h_0..h_5
// (summing to 2), with m0(xi) = 1/2 sum h_k e^(-i k xi).
//
//   moments     the wavelet's vanishing moments (engine/response.h): how many of
//               m = 0, 1, 2 in turn have |sum (-1)^k k^m h_k| within 1e-9
//   distance    |sum (-1)^k k h_k|: how far it is from two vanishing moments
//   stopband    the share of |m0|^2 above pi/2: 1/2 - (R1 - R3/3 + R5/5)/pi,
//               R_n = sum h_k h_(k+n)
//   smoothness  the Sobolev exponent of the scaling function, N - 1/2 log2 rho(T),
//               from the transfer operator of |L|^2 where m0 = ((1 + e^(-i xi))/2)^N L
#include <cstdint>
#include <span>

// The property the map colours its points by.
enum class FamilyProperty : int8_t { smoothness, stopband, moments };

struct WaveletProperties {
  int moments = 0;
  double distance = 0.0;
  double stopband = 0.0;
  double smoothness = 0.0;
};

double moment_distance(std::span<const double, 6> h);
double stopband_energy(std::span<const double, 6> h);
double sobolev_smoothness(std::span<const double, 6> h);

WaveletProperties wavelet_properties(std::span<const double, 6> h);

// The largest modulus among the eigenvalues of the n-by-n matrix `a` (n <= 6,
// rows of 6), which it overwrites.
double spectral_radius(double a[6][6], int n);

// The properties at every point of a size-by-size grid over [-pi, pi) x [-pi, pi),
// at the points' centres: alpha grows along a row, beta up the rows (row 0 at
// the top), as the map shows them. `grid` holds size * size entries.
void family_grid(int size, std::span<WaveletProperties> grid);
// The angle at the centre of the grid's column (or, counted from the bottom, row) `index`.
double family_grid_angle(int size, int index);
