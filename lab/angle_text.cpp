#include "lab/angle_text.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/named_wavelets.h"
#include "engine/wavelet.h"
#include "program/number_text.h"

namespace {

std::string shortest_form(double angle, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, angle);
  std::string s = text;
  // "0.78" and "-0.78" type one digit more as ".78" and "-.78".
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return s;
}

bool in_range(double v) { return v >= -std::numbers::pi && v <= std::numbers::pi; }

}  // namespace

std::string angle_text(double angle) {
  std::string best = "0";
  double best_error = INFINITY;
  for (int digits = 1; digits <= 17; ++digits) {
    const std::string s = shortest_form(angle, digits);
    if (s.size() > static_cast<std::size_t>(angle_field_width)) break;
    const double back = read_decimal(s.c_str());
    if (!in_range(back)) continue;
    const double error = std::fabs(back - angle);
    if (error < best_error) {
      best = s;
      best_error = error;
    }
    if (error == 0.0) break;
  }
  // Rounding can carry past pi; the digits cut short then stay inside.
  if (!std::isfinite(best_error)) {
    for (double inside = angle; best_error == INFINITY; inside = std::nextafter(inside, 0.0) * (1.0 - 1e-15)) {
      for (int digits = 16; digits >= 1 && best_error == INFINITY; --digits) {
        const std::string s = shortest_form(inside, digits);
        if (s.size() <= static_cast<std::size_t>(angle_field_width) && in_range(read_decimal(s.c_str()))) {
          best = s;
          best_error = std::fabs(read_decimal(s.c_str()) - angle);
        }
      }
    }
  }
  return best;
}

TypedWavelet typed_named_wavelet(const NamedWavelet& named) {
  const WaveletAngles angles = angles_for_wavelet(named.wavelet);
  TypedWavelet typed{angle_text(angles.alpha), angle_text(angles.beta), {}};
  design_wavelet(read_decimal(typed.alpha.c_str()), read_decimal(typed.beta.c_str()), typed.wavelet);
  return typed;
}
