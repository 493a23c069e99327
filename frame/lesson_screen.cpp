/*
 * Keeps a list of the texts on the screen and checks a lesson's expect lines against it. Drawing,
 * clearing and moving image blocks change the list as they happen; shown() then filters it by the
 * pixels that are lit. unmet_expect works on that filtered list and answers with a message for the
 * reader, or nothing when the expectation holds.
 */
#include "frame/lesson_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool overlap(const ShownText& a, const ShownText& b) {
  // Boxes that just touch do not overlap: one at left 0 with width 8 leaves a neighbour at left 8
  // alone.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool any_lit(const ShownText& t, const std::function<bool(int, int)>& lit) {
  for (int y = t.top; y < t.top + t.height; ++y)
    for (int x = t.left; x < t.left + t.width; ++x)
      if (lit(x, y)) return true;
  return false;
}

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
    // Same row means exactly the same top, and the value has to start at or after the label's
    // right edge.
    if (t.top != label.top || t.left < label.left + label.width) continue;
    if (!nearest || t.left < nearest->left) nearest = &t;
  }
  return nearest;
}

std::optional<double> shown_number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must read as a number, so a value shown with a unit gives none.
  if (text.empty() || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

void ScreenTexts::drawn(ShownText text) {
  if (text.width <= 0 || text.height <= 0 || text.text.empty()) return;
  // Old texts go before the new one is added, since it would overlap itself. Even a partial
  // overlap removes the whole old text.
  std::erase_if(texts_, [&](const ShownText& old) { return overlap(old, text); });
  texts_.push_back(std::move(text));
}

void ScreenTexts::cleared(int left, int top, int right, int bottom) {
  // The corners are inclusive, hence the + 1: left 0 to right 639 is 640 wide.
  const ShownText area{left, top, right - left + 1, bottom - top + 1, {}};
  std::erase_if(texts_, [&](const ShownText& old) { return overlap(old, area); });
}

void ScreenTexts::saved(const void* image, int left, int top, int right, int bottom) {
  // Images are told apart by address, and saving to the same address again replaces what was held
  // there.
  Saved& held = images_[image];
  held = {left, top, {}};
  for (const ShownText& t : texts_)
    if (t.left >= left && t.top >= top && t.left + t.width - 1 <= right && t.top + t.height - 1 <= bottom)
      held.texts.push_back(t);
}

void ScreenTexts::put(const void* image, int left, int top, int right, int bottom) {
  // The image covers its whole rectangle, so the old texts there go even when nothing is held for
  // this image.
  cleared(left, top, right, bottom);
  const auto held = images_.find(image);
  if (held == images_.end()) return;
  // Works on copies, so the same image can be put several times. Saved at top 50 and put at top
  // 42, a text at 58 moves to 50.
  for (ShownText t : held->second.texts) {
    t.left += left - held->second.left;
    t.top += top - held->second.top;
    texts_.push_back(std::move(t));
  }
}

// Leaves texts_ as it is; a text without a lit pixel is merely left out of the result.
std::vector<ShownText> ScreenTexts::shown(const std::function<bool(int, int)>& lit) const {
  std::vector<ShownText> still;
  for (const ShownText& t : texts_)
    if (any_lit(t, lit)) still.push_back(t);
  return still;
}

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
  // The part of the line after the label, for the message: "Dt 0.5 within 0.1" leaves "0.5 within
  // 0.1". The min keeps substr from throwing if `written` is shorter than that.
  const std::string wanted = expect.written.substr(std::min(expect.written.size(), expect.label.size() + 1));
  if (!value) return expect.label + " shows no value, expected " + wanted;
  // An exact match settles it for words and numbers alike; the tolerance matters only when the
  // texts differ.
  if (value->text == expect.value) return std::nullopt;
  if (expect.number) {
    const std::optional<double> number = shown_number(value->text);
    // The limit itself still passes. For an expected 0.25 with tolerance 0.005, a shown 0.253 is
    // taken and 0.26 is not.
    if (number && std::fabs(*number - *expect.number) <= expect.tolerance) return std::nullopt;
  }
  return expect.label + " shows " + value->text + ", expected " + wanted;
}
