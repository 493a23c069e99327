#pragma once
#include <cstdint>

// |sum_k taps[k] e^(-i k w)| at w = pi j / (points - 1), j = 0 .. points - 1 (points >= 2).
void magnitude_response(const double* taps, int16_t tap_count, int16_t points, double* magnitude);

// Moment m of the six coefficients w_0 .. w_5: sum_k (-1)^k k^m w_k.
double wavelet_moment(const double wavelet[6], int16_t m);

// The number of leading moments m = 0, 1, 2 that vanish to within 1e-9: 0 to 3.
int16_t vanishing_moments(const double wavelet[6]);

// How far one level of the program's transform with this pair is from giving its
// input back: analysis filters of the decomposition side (lowpass summing to 1),
// synthesis filters of the reconstruction side (lowpass summing to 2). The synthesis
// drops its first synthesis_taps - 1 outputs, so an impulse should come back at the
// same place; the result is the largest difference from that over both phases of
// the impulse, aliasing included. 0 for the two sides of one wavelet, up to rounding.
double reconstruction_deviation(const double* analysis_lowpass, const double* analysis_highpass,
                                int16_t analysis_taps, const double* synthesis_lowpass,
                                const double* synthesis_highpass, int16_t synthesis_taps);
