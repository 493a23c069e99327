#include "engine/response.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

constexpr double moment_limit = 1e-9;
constexpr int16_t moments_counted = 3;

// Output of analysis then synthesis for a unit impulse at `phase` (0 or 1), over
// the full convolution: y[n] = sum over channels, m of a[2m - phase] s[n - 2m].
void impulse_through(const double* analysis, int16_t analysis_taps, const double* synthesis,
                     int16_t synthesis_taps, int16_t phase, double* y) {
  for (int16_t m = 0; 2 * m - phase < analysis_taps; ++m) {
    const int16_t tap = static_cast<int16_t>(2 * m - phase);
    if (tap < 0) continue;
    for (int16_t k = 0; k < synthesis_taps; ++k) y[2 * m + k] += analysis[tap] * synthesis[k];
  }
}

}  // namespace

void magnitude_response(const double* taps, int16_t tap_count, int16_t points, double* magnitude) {
  assert(points >= 2);
  for (int16_t j = 0; j < points; ++j) {
    const double w = std::numbers::pi * j / (points - 1);
    double re = 0.0, im = 0.0;
    for (int16_t k = 0; k < tap_count; ++k) {
      re += taps[k] * std::cos(k * w);
      im -= taps[k] * std::sin(k * w);
    }
    magnitude[j] = std::hypot(re, im);
  }
}

double wavelet_moment(const double wavelet[6], int16_t m) {
  double sum = 0.0;
  for (int16_t k = 0; k < 6; ++k) {
    double power = 1.0;  // k^m, exactly, without pow's cost on the map's every point
    for (int16_t i = 0; i < m; ++i) power *= k;
    sum += (k % 2 == 0 ? 1.0 : -1.0) * power * wavelet[k];
  }
  return sum;
}

int16_t vanishing_moments(const double wavelet[6]) {
  int16_t m = 0;
  while (m < moments_counted && std::fabs(wavelet_moment(wavelet, m)) <= moment_limit) ++m;
  return m;
}

double reconstruction_deviation(const double* analysis_lowpass, const double* analysis_highpass,
                                int16_t analysis_taps, const double* synthesis_lowpass,
                                const double* synthesis_highpass, int16_t synthesis_taps) {
  // Six taps each at most: the full convolution has fewer than 16 outputs.
  constexpr int16_t span = 16;
  assert(analysis_taps + synthesis_taps <= span);
  double deviation = 0.0;
  for (int16_t phase = 0; phase < 2; ++phase) {
    double y[span + 1] = {};
    impulse_through(analysis_lowpass, analysis_taps, synthesis_lowpass, synthesis_taps, phase, y);
    impulse_through(analysis_highpass, analysis_taps, synthesis_highpass, synthesis_taps, phase, y);
    // The impulse at `phase` should come back there once the dropped outputs are gone.
    const int16_t expected_at = static_cast<int16_t>(phase + synthesis_taps - 1);
    for (int16_t n = 0; n <= span; ++n)
      deviation = std::max(deviation, std::fabs(y[n] - (n == expected_at ? 1.0 : 0.0)));
  }
  return deviation;
}
