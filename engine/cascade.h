#pragma once
#include <cstdint>

// The scaling function phi and the wavelet psi of a synthesis filter pair (lowpass
// summing to 2, taps 0 .. taps - 1), by the cascade algorithm: phi solves
// phi(x) = sum_k lowpass[k] phi(2x - k) and psi(x) = sum_k highpass[k] phi(2x - k).
// Sample n of either output is the value at x = n / 2^iterations, n = 0 ..
// cascade_points - 1, which covers the support [0, taps - 1]; sample 0 is 0. The
// values converge as iterations grow; at 10
// the four-tap scaling function is within 4e-4 of its values at the integers.

inline constexpr int16_t cascade_max_iterations = 10;

// (taps - 1) * 2^iterations + 1; taps 2 to 6, iterations 1 .. cascade_max_iterations.
int32_t cascade_points(int16_t taps, int16_t iterations);

// scaling, wavelet and work each hold cascade_points(taps, iterations) doubles; work
// is scratch. Every entry of scaling and wavelet is written.
void cascade(const double* lowpass, const double* highpass, int16_t taps, int16_t iterations, double* scaling,
             double* wavelet, double* work);
