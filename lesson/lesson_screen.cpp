#include "lesson/lesson_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The value the panel shows beside a label: the nearest text to its right on its row.
const ShownText* beside(const ShownText& label, const std::vector<ShownText>& shown) {
  const ShownText* nearest = nullptr;
  for (const ShownText& t : shown) {
    if (t.top != label.top || t.left < label.left + label.width) continue;
    if (!nearest || t.left < nearest->left) nearest = &t;
  }
  return nearest;
}

std::optional<double> shown_number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> unmet_expect(const LessonExpect& expect, const std::vector<ShownText>& shown) {
  if (expect.kind == LessonExpect::Kind::text) {
    // The graphs' labels are padded for their sign; a lesson writes the number alone.
    for (const ShownText& t : shown)
      if (trimmed(t.text) == trimmed(expect.value)) return std::nullopt;
    return "the screen shows no " + quoted(expect.value);
  }
  const std::string label = expect.label + ":";
  const auto found = std::find_if(shown.begin(), shown.end(), [&](const ShownText& t) { return t.text == label; });
  if (found == shown.end()) return "the screen shows no " + quoted(label);
  const ShownText* value = beside(*found, shown);
  const std::string wanted = expect.written.substr(std::min(expect.written.size(), expect.label.size() + 1));
  if (!value) return expect.label + " shows no value, expected " + wanted;
  if (value->text == expect.value) return std::nullopt;
  if (expect.number) {
    const std::optional<double> number = shown_number(value->text);
    if (number && std::fabs(*number - *expect.number) <= expect.tolerance) return std::nullopt;
  }
  return expect.label + " shows " + value->text + ", expected " + wanted;
}
