/*
 * Turns a typed lab command into a LabCommand and writes a LabCommand back as text. The line is
 * cut into words that remember their column, the first word picks the verb's parser, and that
 * parser returns a filled command, or nothing with the error set. An error carries the column at
 * fault, or 0 when there is no one word to point at. Parsers for commands with an output file take
 * "to FILE" off the end first, so later word positions count only what stands before it. The
 * writer leaves defaults out, so its defaults and the parsers' have to change together.
 */
#include "lab/lab_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

#include "engine/limits.h"
#include "lab/formula.h"
#include "lab/quoted.h"
#include "program/field_rules.h"
#include "program/number_text.h"

namespace {

// The text is a view into the typed command, so a word is valid only as long as that command's
// characters are.
struct Word {
  std::string_view text;
  int column;  // from 1
};

// Only spaces and tabs separate words. With a first column of 1, "map  moments" (two spaces) gives
// words at columns 1 and 6.
std::vector<Word> words_of(std::string_view text, int first_column) {
  std::vector<Word> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
    // Blanks at the end of the text leave nothing behind them; without this test they would add an
    // empty word.
    if (at > start) words.push_back({text.substr(start, at - start), static_cast<int>(start) + first_column});
  }
  return words;
}

// Digits only, without a sign. The limit of four digits keeps the value at 9999 or less, so it
// cannot overflow. A refused word may still have changed `value`: "12x" leaves 12.
bool whole_number(std::string_view word, int& value) {
  if (word.empty() || word.size() > 4) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// A value typed the way the program's fields take one, whole: "0.05", ".1", "2e-3".
bool decimal_word(std::string_view word, double& value) {
  // Digits before and after the point are counted together, so "5." and ".5" pass while a lone "."
  // is refused.
  std::size_t p = 0, digits = 0;
  while (p < word.size() && std::isdigit(static_cast<unsigned char>(word[p]))) ++p, ++digits;
  if (p < word.size() && word[p] == '.') {
    ++p;
    while (p < word.size() && std::isdigit(static_cast<unsigned char>(word[p]))) ++p, ++digits;
  }
  if (digits == 0) return false;
  if (p < word.size() && (word[p] == 'e' || word[p] == 'E')) {
    ++p;
    if (p < word.size() && (word[p] == '+' || word[p] == '-')) ++p;
    // An exponent needs at least one digit: "2e" and "2e+" are refused.
    if (p == word.size() || !std::isdigit(static_cast<unsigned char>(word[p]))) return false;
    while (p < word.size() && std::isdigit(static_cast<unsigned char>(word[p]))) ++p;
  }
  if (p != word.size()) return false;
  // The scan above checks only the form; the value comes from the reader the fields use. The word
  // is copied because a view into the line has no terminating zero of its own.
  value = read_decimal(std::string(word).c_str());
  return std::isfinite(value);
}

// A value with a minus in front, as the fields take a negative one.
bool signed_decimal_word(std::string_view word, double& value) {
  // One minus is taken off here and decimal_word accepts no sign, so "--1" and "+1" are both
  // refused.
  const bool negative = word.starts_with('-');
  if (!decimal_word(negative ? word.substr(1) : word, value)) return false;
  if (negative) value = -value;
  return true;
}

// A file the lab writes is someone else's to the user: the rule book says which
// names it may take. The editor shows letters as capitals, so the name is stored
// in capitals too.
bool file_name(std::string_view word, std::string& name, LabError& error, int column) {
  // The name is checked as typed, and a refusal leaves `name` as it was.
  if (const std::optional<std::string> problem = foreign_file_name_problem(word)) {
    error = {column, std::string(word) + ": " + *problem};
    return false;
  }
  name.clear();
  for (char c : word) name += field_keeps(c);
  return true;
}

std::string names_list() {
  std::string list;
  for (const NamedWavelet& w : named_wavelets()) list += (list.empty() ? "" : ", ") + std::string(w.name);
  return list;
}

// Takes "to FILE" off the end of the words, if it is there.
bool take_file(std::vector<Word>& words, std::string& file, LabError& error) {
  // Only the last word but one is looked at. "signal t to A" leaves "signal t" and the file A;
  // without "to" there, `file` keeps the default the caller put in it.
  if (words.size() >= 2 && words[words.size() - 2].text == "to") {
    if (!file_name(words.back().text, file, error, words.back().column)) return false;
    words.resize(words.size() - 2);
  }
  return true;
}

// A word's index is cast to LabSides in take_sides and back in sides_text, so the order here must
// match the enumeration.
constexpr std::string_view side_words[] = {"", "both", "decomposition", "reconstruction"};

// The side word that may end a command at `at`, if there is one, and nothing after it.
bool take_sides(const std::vector<Word>& w, std::size_t at, std::string_view after, LabSides& sides, LabError& error) {
  // With no word left, `sides` keeps what the caller set, which is the command's default.
  if (at >= w.size()) return true;
  const auto* found = std::find(std::begin(side_words) + 1, std::end(side_words), w[at].text);
  if (found == std::end(side_words)) {
    error = {w[at].column, "after " + std::string(after) + " only both, decomposition or reconstruction may follow"};
    return false;
  }
  sides = static_cast<LabSides>(found - std::begin(side_words));
  if (at + 1 < w.size()) {
    error = {w[at + 1].column, "nothing may follow " + quoted(w[at].text)};
    return false;
  }
  return true;
}

std::optional<LabCommand> parse_wavelet(const std::vector<Word>& w, LabError& error) {
  LabCommand c;
  c.verb = LabVerb::wavelet;
  c.sides = LabSides::both;
  if (w.size() < 2) {
    error = {0, "wavelet needs a name: " + names_list()};
    return std::nullopt;
  }
  c.wavelet = find_named_wavelet(w[1].text);
  if (!c.wavelet) {
    error = {w[1].column, "unknown wavelet " + quoted(w[1].text) + ": the names are " + names_list()};
    return std::nullopt;
  }
  if (!take_sides(w, 2, "the name", c.sides, error)) return std::nullopt;
  return c;
}

// An angle as the fields take one: a finite number inside -pi .. pi.
bool angle_word(const Word& word, std::string_view name, double& angle, LabError& error) {
  if (!signed_decimal_word(word.text, angle)) {
    error = {word.column, quoted(word.text) + " is not a finite number: " + std::string(name) + " is an angle in -pi .. pi"};
    return false;
  }
  // Both ends count as inside. 3.1415 passes, while 3.1416 already lies past pi and is refused.
  if (std::fabs(angle) > std::numbers::pi) {
    error = {word.column, quoted(word.text) + " lies outside -pi .. pi, where " + std::string(name) + " is taken"};
    return false;
  }
  return true;
}

std::optional<LabCommand> parse_angles(const std::vector<Word>& w, LabError& error) {
  LabCommand c;
  c.verb = LabVerb::angles;
  if (w.size() < 3) {
    error = {0, "angles needs ALPHA and BETA, each in -pi .. pi, such as angles 1.36 -.78"};
    return std::nullopt;
  }
  // ALPHA is checked first, so when both angles are wrong the error points at ALPHA.
  if (!angle_word(w[1], "ALPHA", c.alpha, error) || !angle_word(w[2], "BETA", c.beta, error)) return std::nullopt;
  if (!take_sides(w, 3, "the angles", c.sides, error)) return std::nullopt;
  return c;
}

// The words come by value because take_file shortens the list.
std::optional<LabCommand> parse_threshold(std::vector<Word> w, LabError& error) {
  LabCommand c;
  c.verb = LabVerb::threshold;
  c.file = threshold_file;
  if (!take_file(w, c.file, error)) return std::nullopt;
  if (w.size() < 3) {
    error = {0, "threshold needs hard or soft, then a value or universal"};
    return std::nullopt;
  }
  if (w[1].text == "hard" || w[1].text == "soft") {
    c.mode = w[1].text == "hard" ? ThresholdMode::hard : ThresholdMode::soft;
  } else {
    error = {w[1].column, "threshold takes hard or soft here"};
    return std::nullopt;
  }
  // No range test is needed for a typed value: decimal_word takes no minus, so "-0.05" is refused
  // by its form.
  if (w[2].text == "universal") {
    c.universal = true;
  } else if (!decimal_word(w[2].text, c.value)) {
    error = {w[2].column, "the threshold is universal or a number of at least 0, such as 0.05"};
    return std::nullopt;
  }
  std::size_t next = 3;
  if (next < w.size() && w[next].text == "finest") {
    int k = 0;
    // The order matters: the word must exist before it is read, and k means something only once
    // whole_number has succeeded. Zero is refused, which lets lab_command_text take a count above
    // 0 as the sign that finest was given.
    if (next + 1 >= w.size() || !whole_number(w[next + 1].text, k) || k < 1 || k > max_levels) {
      error = {next + 1 < w.size() ? w[next + 1].column : w[next].column, "finest takes a number of levels, 1 to 6"};
      return std::nullopt;
    }
    c.finest = static_cast<int16_t>(k);
    next += 2;
  }
  // Whatever is left over is refused, a second "finest" included.
  if (next < w.size()) {
    error = {w[next].column, quoted(w[next].text) + " is not part of threshold: finest K or to FILE may follow"};
    return std::nullopt;
  }
  return c;
}

// The formula runs to the end, except for a length and "to FILE" behind it; a last
// word of digits is the length when the formula reads without it.
std::optional<LabCommand> parse_signal(std::string_view text, int first_column, std::vector<Word> w,
                                       LabError& error) {
  LabCommand c;
  c.verb = LabVerb::signal;
  c.file = formula_file;
  if (!take_file(w, c.file, error)) return std::nullopt;
  if (w.size() < 2) {
    error = {0, "signal needs a formula in n, N and t, such as sin(2*pi*4*t)"};
    return std::nullopt;
  }
  // Undoes the shift that words_of added, giving the word's place in `text` again.
  auto offset = [&](const Word& word) { return static_cast<std::size_t>(word.column - first_column); };
  // Cuts the formula out of the original text instead of joining words, so its blanks stay and the
  // columns the formula parser reports match what was typed.
  auto formula_until = [&](const Word& last) { return text.substr(offset(w[1]), offset(last) + last.text.size() - offset(w[1])); };
  std::string_view formula = formula_until(w.back());
  std::optional<FormulaError> whole;
  // The whole text is tried first, so a number that belongs to the formula stays there: in "signal
  // t - 5" the 5 is subtracted. "sin(t) 100" does not parse whole, but "sin(t)" does, so 100
  // becomes the length.
  Formula::parse(formula, whole, w[1].column);
  int length = 0;
  // Three words are needed so that a formula remains once the last is taken away. A number of five
  // digits fails whole_number, so the formula's own error is reported for it.
  if (whole && w.size() >= 3 && whole_number(w.back().text, length)) {
    std::optional<FormulaError> shorter;
    Formula::parse(formula_until(w[w.size() - 2]), shorter, w[1].column);
    // If the shorter text fails too, the last word was not the problem, and the error of the whole
    // text is the one reported.
    if (!shorter) {
      if (length < 1 || length > max_samples) {
        error = {w.back().column, "the length is 1 to 312 samples"};
        return std::nullopt;
      }
      formula = formula_until(w[w.size() - 2]);
      c.length = static_cast<int16_t>(length);
      // The first attempt's error no longer counts; left in place, it would refuse the command
      // below.
      whole.reset();
    }
  }
  if (whole) {
    error = {whole->column, whole->message};
    return std::nullopt;
  }
  c.formula = std::string(formula);
  // Kept so that the formula can be parsed again later with columns that still fit the typed line.
  c.formula_column = w[1].column;
  return c;
}

// Values written as the program's fields take them, separated by commas.
std::optional<LabCommand> parse_samples(std::vector<Word> w, LabError& error) {
  LabCommand c;
  c.verb = LabVerb::samples;
  c.file = drawn_file;
  if (!take_file(w, c.file, error)) return std::nullopt;
  if (w.size() != 2) {
    error = {w.size() > 2 ? w[2].column : 0, "samples takes its values in one word: 0.5,-1,.25"};
    return std::nullopt;
  }
  const std::string_view list = w[1].text;
  // The `<=` lets the loop see the empty item behind a last comma, so "1," is refused. Without
  // such a comma `at` ends one past the size and the loop stops.
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t end = std::min(list.find(',', at), list.size());
    const std::string_view item = list.substr(at, end - at);
    double v = 0.0;
    if (!signed_decimal_word(item, v)) {
      // The column points at the item inside the word: in "samples 0.5,x", typed from column 1,
      // the word starts at 9 and x is at 13.
      error = {w[1].column + static_cast<int>(at), quoted(item) + " is not a number"};
      return std::nullopt;
    }
    c.samples.push_back(v);
    at = end + 1;
  }
  // Tested before the count is narrowed to 16 bits below.
  if (c.samples.size() > static_cast<std::size_t>(max_samples)) {
    error = {w[1].column, "a signal holds at most 312 samples"};
    return std::nullopt;
  }
  c.length = static_cast<int16_t>(c.samples.size());
  return c;
}

std::optional<LabCommand> parse_scale(const std::vector<Word>& w, LabError& error) {
  LabCommand c;
  c.verb = LabVerb::scale;
  if (w.size() != 2 || (w[1].text != "common" && w[1].text != "own")) {
    error = {w.size() >= 2 ? w[1].column : 0, "scale takes common or own"};
    return std::nullopt;
  }
  c.common_scale = w[1].text == "common";
  return c;
}

// Read in both directions, by parse_map and by lab_command_text. A property without an entry here
// can be neither typed nor written: its text comes out empty.
constexpr struct {
  std::string_view word;
  FamilyProperty property;
} map_words[] = {
    {"smoothness", FamilyProperty::smoothness},
    {"stopband", FamilyProperty::stopband},
    {"moments", FamilyProperty::moments},
};

std::optional<LabCommand> parse_map(const std::vector<Word>& w, LabError& error) {
  LabCommand c;
  c.verb = LabVerb::map;
  for (const auto& m : map_words)
    if (w.size() == 2 && w[1].text == m.word) {
      c.property = m.property;
      return c;
    }
  error = {w.size() >= 2 ? w[1].column : 0, "map takes smoothness, stopband or moments"};
  return std::nullopt;
}

// The shortest text that the command reads back as the same double.
std::string number_text(double v) {
  char text[32];
  // Tries one digit more each time: 0.78 prints first as 0.8, which reads back differently, then
  // as 0.78. Seventeen digits identify every finite double, so the loop ends there at the latest.
  for (int digits = 1;; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (digits == 17 || read_decimal(text) == v) return text;
  }
}

// The sides' word, left out where it is the command's default.
std::string sides_text(LabSides sides, LabSides by_default) {
  std::string text;
  // The blank comes with the word, so callers can append the result whether or not it is empty.
  if (sides != by_default) (text += ' ') += side_words[static_cast<int>(sides)];
  return text;
}

// Shown in error messages only; a new verb has to be added here as well as to the dispatch in
// parse_lab_command.
constexpr const char* verbs = "wavelet, angles, threshold, signal, samples, scale or map";

}  // namespace

std::optional<LabCommand> parse_lab_command(std::string_view text, LabError& error, int first_column) {
  if (text.size() > lab_command_longest) {
    error = {0, "a lab command holds at most " + std::to_string(lab_command_longest) + " characters"};
    return std::nullopt;
  }
  // The words point into `text`; what a command keeps of them, such as the formula and the file
  // name, is copied into strings.
  const std::vector<Word> w = words_of(text, first_column);
  if (w.empty()) {
    error = {0, std::string("no command: ") + verbs};
    return std::nullopt;
  }
  // Verbs are compared exactly, so "Map" is unknown.
  const std::string_view verb = w[0].text;
  if (verb == "wavelet") return parse_wavelet(w, error);
  if (verb == "angles") return parse_angles(w, error);
  if (verb == "threshold") return parse_threshold(w, error);
  // This parser gets the text as well, because the words alone have lost the blanks inside the
  // formula.
  if (verb == "signal") return parse_signal(text, first_column, w, error);
  if (verb == "samples") return parse_samples(w, error);
  if (verb == "scale") return parse_scale(w, error);
  if (verb == "map") return parse_map(w, error);
  error = {w[0].column, "unknown command " + quoted(verb) + ": " + verbs};
  return std::nullopt;
}

// Writes each command's parts in the order its parser expects them. For the wavelet verb
// `c.wavelet` must not be null.
std::string lab_command_text(const LabCommand& c) {
  switch (c.verb) {
    case LabVerb::wavelet: return "wavelet " + std::string(c.wavelet->name) + sides_text(c.sides, LabSides::both);
    case LabVerb::angles:
      return "angles " + number_text(c.alpha) + " " + number_text(c.beta) + sides_text(c.sides, LabSides::current);
    case LabVerb::samples: {
      std::string s = "samples ";
      for (std::size_t k = 0; k < c.samples.size(); ++k) {
        if (k > 0) s += ',';
        s += number_text(c.samples[k]);
      }
      if (c.file != drawn_file) s += " to " + c.file;
      return s;
    }
    case LabVerb::threshold: {
      std::string s = std::string("threshold ") + (c.mode == ThresholdMode::hard ? "hard " : "soft ");
      s += c.universal ? "universal" : number_text(c.value);
      if (c.finest > 0) s += " finest " + std::to_string(c.finest);
      if (c.file != threshold_file) s += " to " + c.file;
      return s;
    }
    case LabVerb::signal: {
      std::string s = "signal " + c.formula;
      // parse_signal leaves the length alone when none is typed, so the full 312 goes unwritten.
      // Any other length stands directly before "to FILE", where parse_signal finds it once the
      // file is taken off.
      if (c.length != 312) {
        s += ' ';
        s += std::to_string(c.length);
      }
      if (c.file != formula_file) s += " to " + c.file;
      return s;
    }
    case LabVerb::scale: return std::string("scale ") + (c.common_scale ? "common" : "own");
    case LabVerb::map:
      for (const auto& m : map_words)
        if (m.property == c.property) return "map " + std::string(m.word);
      break;
  }
  return {};
}

std::span<const std::string_view> lab_formula_examples() {
  // Static because the returned span points into this array, which has to outlive the call.
  static constexpr std::string_view examples[] = {
      "sin(2*pi*4*t) + 0.2*noise(7)",
      "step(t-0.6)",
      "sin(2*pi*(5 + 20*t)*t)",
      "exp(-80*(t-0.5)^2)",
      "sign(sin(2*pi*3*t))",
      "t*t + 0.05*noise(1)",
  };
  return examples;
}
