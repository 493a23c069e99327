/*
 * Turns key codes into words for a reader, folding what is typed into an entry field into one
 * text.
 */
#include "lesson/lesson_keys_text.h"

#include "platform/keys.h"
#include "program/field_rules.h"

namespace {

bool printable(uint16_t key) {
  const int c = key & 0xFF;
  return c > 32 && c < 127;
}

std::string shown_name(uint16_t key) {
  if (key == key_space) return "Space";
  std::string name = key_name(key);
  if (name.size() > 2 && name.front() == '{' && name.back() == '}') name = name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

std::vector<KeyWords> describe_keys(const std::vector<uint16_t>& keys) {
  std::vector<KeyWords> words;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    words.push_back({false, shown_name(keys[i])});
    if (!field_opened_by(keys[i])) continue;
    // The characters up to Enter or Esc are the entry's text.
    std::size_t end = i + 1;
    while (end < keys.size() && printable(keys[end])) ++end;
    // With no text, or no Enter or Esc right after it, the keys are named one by one.
    if (end == i + 1 || end >= keys.size() || (keys[end] != key_enter && keys[end] != key_esc)) continue;
    std::string text;
    for (std::size_t k = i + 1; k < end; ++k) text += static_cast<char>(keys[k] & 0xFF);
    words.push_back({true, text});
    // For an opening key, 1, 6 and Enter, `end` is 3 and `i` becomes 2, so the loop goes on at
    // Enter.
    i = end - 1;
  }
  return words;
}
