#include "lab/angle_text.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/named_wavelets.h"
#include "engine/wavelet.h"
#include "platform/keys.h"
#include "program/field_rules.h"
#include "program/number_text.h"

namespace {

// With `all_digits` the trailing zeros stay, so that the last digit is the
// digits-th.
std::string shortest_form(double angle, int digits, bool all_digits = false) {
  char text[40];
  std::snprintf(text, sizeof text, all_digits ? "%#.*g" : "%.*g", digits, angle);
  std::string s = text;
  // "0.78" and "-0.78" type one digit more as ".78" and "-.78".
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return s;
}

bool in_range(double v) { return v >= -std::numbers::pi && v <= std::numbers::pi; }

// One unit less in the last digit, in magnitude: rounding that carried a value
// past pi, cut back.
std::string cut_last_digit(std::string s) {
  std::size_t end = s.find_first_of("eE");
  if (end == std::string::npos) end = s.size();
  for (std::size_t k = end; k-- > 0;) {
    if (s[k] < '0' || s[k] > '9') continue;
    if (s[k] > '0') {
      --s[k];
      return s;
    }
    s[k] = '9';
  }
  return s;
}

}  // namespace

std::string angle_text(double angle) {
  // ALPHA and BETA hold the same number of characters.
  const auto width = static_cast<std::size_t>(field_opened_by(*key_for_char('A'))->width);
  std::string best = "0";
  double best_error = std::fabs(angle);
  for (int digits = 1; digits <= 17; ++digits) {
    std::string s = shortest_form(angle, digits);
    if (!in_range(read_decimal(s.c_str()))) s = cut_last_digit(shortest_form(angle, digits, true));
    if (s.size() > width) break;
    const double back = read_decimal(s.c_str());
    const double error = std::fabs(back - angle);
    if (in_range(back) && error < best_error) {
      best = s;
      best_error = error;
    }
    if (error == 0.0) break;
  }
  return best;
}

TypedWavelet typed_named_wavelet(const NamedWavelet& named) {
  const WaveletAngles angles = angles_for_wavelet(named.wavelet);
  TypedWavelet typed{angle_text(angles.alpha), angle_text(angles.beta), {}};
  design_wavelet(read_decimal(typed.alpha.c_str()), read_decimal(typed.beta.c_str()), typed.wavelet);
  return typed;
}
