#pragma once
#include <string>
#include <string_view>

// A word of the user's between single quotes, for a message.
inline std::string quoted(std::string_view word) {
  std::string s(1, '\'');
  s += word;
  s += '\'';
  return s;
}
