#include "platform/web/web_keys.h"

#include <cctype>

#include "platform/keys.h"

namespace {

// The browser's names of the keys against the machine's.
struct NamedWebKey {
  std::string_view web, machine;
};
constexpr NamedWebKey named_keys[] = {
    {"Escape", "Esc"},     {"Enter", "Enter"},     {"Backspace", "Backspace"}, {"Tab", "Tab"},
    {"ArrowUp", "Up"},     {"ArrowDown", "Down"},  {"ArrowLeft", "Left"},      {"ArrowRight", "Right"},
    {"PageUp", "PgUp"},    {"PageDown", "PgDn"},   {"Home", "Home"},           {"End", "End"},
    {"Insert", "Ins"},     {"Delete", "Del"},      {"F1", "F1"},               {"F2", "F2"},
    {"F3", "F3"},          {"F4", "F4"},           {"F5", "F5"},               {"F6", "F6"},
    {"F7", "F7"},          {"F8", "F8"},           {"F9", "F9"},               {"F10", "F10"},
    {"F11", "F11"},        {"F12", "F12"},
};

// "KeyA" to "KeyZ": the letter, whatever the layout types there.
std::optional<char> letter_of(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(std::tolower(static_cast<unsigned char>(code[3])));
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> web_key_word(std::string_view key, std::string_view code, bool ctrl, bool alt) {
  for (const NamedWebKey& k : named_keys)
    if (k.web == key) return key_from_name(k.machine);
  if (alt || ctrl) {
    const std::optional<char> letter = letter_of(code);
    if (!letter) return std::nullopt;
    return alt ? key_alt(*letter) : key_ctrl(*letter);
  }
  // One character: anything longer is a name (Shift, CapsLock, Dead, ...) or a
  // character beyond ASCII in UTF-8, neither of which the emulated keyboard has.
  if (key.size() == 1) return key_for_char(key[0]);
  return std::nullopt;
}

bool web_key_kept_by_browser(std::string_view key, bool ctrl) {
  return key == "F5" || key == "F11" || (ctrl && (key == "r" || key == "R"));
}
