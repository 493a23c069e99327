/*
 * Turns two angles into six wavelet coefficients by a closed form. design_wavelet works out the
 * cosines and sines with the portable functions and hands them to design_wavelet_from_trig, which
 * does the arithmetic.
 */
#include "engine/wavelet.h"

#include <cmath>

#include "engine/portable_trig.h"

namespace {

// Rounding residues of the closed form are cleared so that trimming sees true zeros.
constexpr double residue_limit = 1e-15;

}  // namespace

void design_wavelet(double alpha, double beta, double wavelet[6]) {
  const double difference = alpha - beta;
  design_wavelet_from_trig({portable_cos(alpha), portable_sin(alpha), portable_cos(beta), portable_sin(beta),
                            portable_cos(difference), portable_sin(difference)},
                           wavelet);
}

void design_wavelet_from_trig(const AngleTrig& t, double wavelet[6]) {
  const double a = ((1.0 + t.ca + t.sa) * (1.0 - t.cb - t.sb) + 2.0 * t.sb * t.ca) / 4.0;
  const double b = ((1.0 - t.ca + t.sa) * (1.0 + t.cb - t.sb) - 2.0 * t.sb * t.ca) / 4.0;
  const double c = (1.0 + t.cd + t.sd) / 2.0;
  const double d = (1.0 + t.cd - t.sd) / 2.0;
  // a + c + e and b + d + f each come to 1 up to rounding. Both angles 0 give a = b = 0, c = d = 1
  // and so e = f = 0.
  const double e = (1.0 - a) - c;
  const double f = (1.0 - b) - d;

  const double coefficients[6] = {a, b, c, d, e, f};
  for (int16_t k = 0; k < 6; ++k) {
    wavelet[k] = std::fabs(coefficients[k]) < residue_limit ? 0.0 : coefficients[k];
  }
}
