/*
 * Computes six wavelet coefficients from two angles in closed form: a and b come from both angles,
 * c and d from their difference, and e and f from what the others leave.
 */
#include "engine/wavelet.h"

#include <cmath>

#include "engine/portable_trig.h"

namespace {

// Rounding residues of the closed form are cleared so that trimming sees true zeros.
constexpr double residue_limit = 1e-15;

}  // namespace

void design_wavelet(double alpha, double beta, double wavelet[6]) {
  const double ca = portable_cos(alpha);
  const double sa = portable_sin(alpha);
  const double cb = portable_cos(beta);
  const double sb = portable_sin(beta);

  const double a = ((1.0 + ca + sa) * (1.0 - cb - sb) + 2.0 * sb * ca) / 4.0;
  const double b = ((1.0 - ca + sa) * (1.0 + cb - sb) - 2.0 * sb * ca) / 4.0;

  const double difference = alpha - beta;
  const double cd = portable_cos(difference);
  const double sd = portable_sin(difference);
  const double c = (1.0 + cd + sd) / 2.0;
  const double d = (1.0 + cd - sd) / 2.0;

  // Makes a + c + e and b + d + f each 1, up to rounding. Both angles 0 give 0, 0, 1, 1, 0, 0.
  const double e = (1.0 - a) - c;
  const double f = (1.0 - b) - d;

  const double coefficients[6] = {a, b, c, d, e, f};
  for (int16_t k = 0; k < 6; ++k) {
    wavelet[k] = std::fabs(coefficients[k]) < residue_limit ? 0.0 : coefficients[k];
  }
}
