/*
 * Turns the fields of a page's controls into lab command lines and supplies the choices and values
 * those controls start with. Fields that are already text are joined as typed, mistakes included,
 * so that the parser is the one to judge them; samples and angles begin as numbers and go through
 * a LabCommand and lab_command_text instead.
 */
#include "lab/lab_form.h"

#include <initializer_list>

#include "engine/limits.h"

namespace {

constexpr LabChoice sides[] = {{"decomposition", "Decomposition wavelet"}, {"reconstruction", "Reconstruction wavelet"}};
constexpr LabChoice modes[] = {{"soft", "soft"}, {"hard", "hard"}};
constexpr LabChoice scales[] = {{"own", "each on its own scale"}, {"common", "on one scale"}};
constexpr LabChoice maps[] = {
    {"smoothness", "smoothness"}, {"stopband", "stopband energy"}, {"moments", "distance to two vanishing moments"}};

}  // namespace

const LabFormDefaults& lab_form_defaults() {
  static const LabFormDefaults defaults{
      .sides = sides,
      .modes = modes,
      .value = "0.05",
      .universal = true,
      .formula = lab_formula_examples().front(),
      .length = max_samples,
      .scales = scales,
      .maps = maps,
      .drawn_file = drawn_file,
  };
  return defaults;
}

namespace {

// The words of a command, blanks between.
std::string words(std::initializer_list<std::string_view> each) {
  std::string text;
  for (std::string_view w : each) {
    // An option left out is passed as an empty word and leaves no double blank: "signal", "x" and
    // "" give "signal x".
    if (w.empty()) continue;
    if (!text.empty()) text += ' ';
    text += w;
  }
  return text;
}

}  // namespace

std::string lab_threshold_form(std::string_view mode, std::string_view value, bool universal, int finest) {
  // Kept in a named string because words takes views of it. Soft, 0.05 and 3 give "threshold soft
  // 0.05 finest 3".
  const std::string levels = finest > 0 ? std::to_string(finest) : "";
  return words({"threshold", mode, universal ? "universal" : value, levels.empty() ? "" : "finest", levels});
}

std::string lab_signal_form(std::string_view formula, std::string_view length) {
  return words({"signal", formula, length == std::to_string(max_samples) ? "" : length});
}

std::optional<std::string> lab_length_problem(std::string_view length) {
  constexpr int fewest = 2;
  int count = 0;
  bool digits = true;
  for (char c : length) {
    // The test of count stops the sum before it can overflow: for 9999 it reaches 999, and the
    // last 9 clears digits.
    digits = digits && c >= '0' && c <= '9' && count <= max_samples;
    if (digits) count = count * 10 + (c - '0');
  }
  if (length.empty() || (digits && count >= fewest && count <= max_samples)) return std::nullopt;
  return "the samples are a count, " + std::to_string(fewest) + " to " + std::to_string(max_samples);
}

std::string lab_samples_form(std::span<const double> samples) {
  LabCommand c;
  c.verb = LabVerb::samples;
  c.samples.assign(samples.begin(), samples.end());
  c.file = drawn_file;
  return lab_command_text(c);
}

std::string lab_wavelet_form(std::string_view name, std::string_view side) { return words({"wavelet", name, side}); }

std::string lab_scale_form(std::string_view word) { return words({"scale", word}); }

std::string lab_map_form(std::string_view word) { return words({"map", word}); }

std::string lab_angles_form(double alpha, double beta, std::string_view side) {
  LabCommand c;
  c.verb = LabVerb::angles;
  c.alpha = alpha;
  c.beta = beta;
  const std::string text = lab_command_text(c);
  // c.sides stays current, so the side named is added here; an empty one adds nothing.
  return words({text, side});
}
