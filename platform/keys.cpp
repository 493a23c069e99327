// The one table of key words: printable characters by keyboard row, and the named keys.
#include "platform/keys.h"

#include <cctype>
#include <cstdio>

namespace {

// A US keyboard, row by row: the scan code of the row's first key, then the
// characters of its keys unshifted and shifted.
struct KeyRow {
  uint8_t first_scan;
  const char* plain;
  const char* shifted;
};
// A character's place in its string is added to first_scan, so the order within a row matters: 'e'
// is third in the row from 0x10 and gets 0x12. Both strings of a row must have the same length, as
// scan_of stops at the end of the plain one.
constexpr KeyRow key_rows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

struct NamedKey {
  const char* name;
  uint16_t key;
};
constexpr NamedKey named_keys[] = {
    {"Esc", key_esc},     {"Enter", key_enter}, {"Backspace", key_backspace}, {"Tab", key_tab},
    {"Space", key_space}, {"Up", key_up},       {"Down", key_down},           {"Left", key_left},
    {"Right", key_right}, {"PgUp", key_pgup},   {"PgDn", key_pgdn},           {"Home", key_home},
    {"End", key_end},     {"Ins", key_ins},     {"Del", key_del},             {"F1", key_f1},
    {"F2", 0x3C00},       {"F3", 0x3D00},       {"F4", 0x3E00},               {"F5", 0x3F00},
    {"F6", 0x4000},       {"F7", 0x4100},       {"F8", 0x4200},               {"F9", 0x4300},
    {"F10", 0x4400},      {"F11", 0x8500},      {"F12", 0x8600},
};

// Either character of a key gives the same code; 0 stands for no key, which no row uses.
uint8_t scan_of(char c) {
  for (const KeyRow& row : key_rows)
    for (int i = 0; row.plain[i]; ++i)
      if (row.plain[i] == c || row.shifted[i] == c) return static_cast<uint8_t>(row.first_scan + i);
  return 0;
}

// The cast matters: isalpha is undefined for a negative char.
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

uint16_t word(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

}  // namespace

// The scan code goes in the high byte and the character in the low one: 'a' is 0x1E61, 'A' is
// 0x1E41.
std::optional<uint16_t> key_for_char(char c) {
  const uint8_t scan = c >= 32 && c <= 126 ? scan_of(c) : 0;
  if (!scan) return std::nullopt;
  return word(scan, static_cast<uint8_t>(c));
}

// Expects a letter, in either case: 'c' gives scan code 0x2E and character 3, so 0x2E03.
uint16_t key_ctrl(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return word(scan_of(upper), static_cast<uint8_t>(upper - 'A' + 1));
}

// The low byte is 0, which getch takes as the sign of an extended key: 'f' gives 0x2100.
uint16_t key_alt(char letter) { return word(scan_of(letter), 0); }

std::string key_name(uint16_t key) {
  // The table comes first, so a space is named {Space} and not written as a bare blank.
  for (const NamedKey& k : named_keys)
    if (k.key == key) return std::string("{") + k.name + "}";
  const auto scan = static_cast<uint8_t>(key >> 8), ch = static_cast<uint8_t>(key & 0xFF);
  if (ch == '{' && key_for_char('{') == key) return "{{}";
  // The whole word is compared, not just its character: a '5' with a scan code other than 0x06 is
  // not named as the typed 5.
  if (ch > 32 && ch < 127 && key_for_char(static_cast<char>(ch)) == key) return std::string(1, static_cast<char>(ch));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // The scan code tells these from named keys with the same character: 0x2308 is {Ctrl+H}, while
    // 0x0E08 was already found as {Backspace}.
    if (key == key_ctrl(letter)) return std::string("{Ctrl+") + letter + "}";
    if (key == key_alt(letter)) return std::string("{Alt+") + letter + "}";
  }
  // A word no key of the table gives; shown so that the log still says what came.
  char hex[16];
  std::snprintf(hex, sizeof hex, "{0x%02X%02X}", scan, ch);
  return hex;
}

std::optional<uint16_t> key_from_name(std::string_view name) {
  for (const NamedKey& k : named_keys)
    if (name == k.name) return k.key;
  if (name == "{") return key_for_char('{');
  // Exactly one letter must follow the prefix, so "Ctrl+" and "Ctrl+1" are refused. The prefix is
  // case-sensitive but the letter is not: "Ctrl+x" and "Ctrl+X" both give 0x2D18.
  for (auto [prefix, make] : {std::pair{std::string_view("Ctrl+"), &key_ctrl}, std::pair{std::string_view("Alt+"), &key_alt}})
    if (name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix && is_letter(name.back()))
      return make(name.back());
  return std::nullopt;
}
