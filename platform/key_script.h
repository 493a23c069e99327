#pragma once
// Key scripts: every character is the key that types it, line ends are ignored,
// and braces name the other keys ({F1}, {Ctrl+X}, {{} for a brace) or ask for a
// screen shot ({shot NAME}).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
  uint16_t key = 0;
  std::string shot;  // not empty: save the screen under this name instead of a key
};

struct ScriptError {
  int line = 0, column = 0;  // from 1, of the character that is wrong
  std::string message;
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::optional<ScriptError> error;  // set: the script must not run
};

KeyScript parse_key_script(std::string_view text);
