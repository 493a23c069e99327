#pragma once
// Key words as the PC keyboard produces them, and their names in key scripts and
// in the event log. One table serves every backend.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum : uint16_t {
  key_esc = 0x011B,
  key_enter = 0x1C0D,
  key_backspace = 0x0E08,
  key_tab = 0x0F09,
  key_space = 0x3920,
  key_f1 = 0x3B00,
  key_up = 0x4800,
  key_pgup = 0x4900,
  key_left = 0x4B00,
  key_right = 0x4D00,
  key_down = 0x5000,
  key_pgdn = 0x5100,
  key_home = 0x4700,
  key_end = 0x4F00,
  key_ins = 0x5200,
  key_del = 0x5300,
};

// The key word a US keyboard gives for a printable ASCII character (32..126), with
// its key's scan code; nullopt for anything else.
std::optional<uint16_t> key_for_char(char c);
// {Ctrl+X} and {Alt+X} for a letter X.
uint16_t key_ctrl(char letter);
uint16_t key_alt(char letter);
// The name a key script and the event log use: a printable character as itself,
// else a brace name such as {F1}, {Esc}, {Ctrl+X}.
std::string key_name(uint16_t key);
// The key of a brace name without its braces ("F1", "PgDn", "Ctrl+X"), or nullopt.
std::optional<uint16_t> key_from_name(std::string_view name);
