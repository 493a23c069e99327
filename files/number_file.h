#pragma once
// The number syntax shared by the signal and coefficient files: tokens separated by
// white space, integers as plain decimal digits, values in the decimal notation the
// writers produce. Pure text in, text out; no state is touched.
#include <cstdint>
#include <string>
#include <string_view>

// The white space that separates tokens: blank, tab, either line end, and the
// vertical tab and form feed that scanf also skips.
bool is_token_space(char c);

class TokenReader {
 public:
  explicit TokenReader(std::string_view text) : text_(text) {}

  // An optional sign and decimal digits, within the 16-bit range; false when the
  // next token is missing or is anything else ("312.0" included).
  bool next_integer(int16_t& value);
  // [sign] digits [. [digits]] or [sign] . digits, then optionally e or E with
  // [sign] digits, and finite as a double; false when the next token is missing or
  // is anything else (nan, inf, hexadecimal, an exponent that overflows). A value
  // above the largest double by less than half a unit of its last digit, as 15
  // digits print values near it, reads as the largest double.
  bool next_value(double& value);

  // What the last call met, for saying why it returned false: its token (empty
  // at the end of the text), the line that token stands on, and whether the token
  // had the form of a number that only its size kept out.
  std::string_view token() const { return token_; }
  int line() const { return line_; }
  bool too_large() const { return too_large_; }

 private:
  std::string_view next_token();
  std::string_view text_;
  std::string_view token_;
  int line_ = 1;
  bool too_large_ = false;
};

// The writers' formats: "%d" and "%20.14le", each followed by `end`.
void append_integer(std::string& out, int16_t value, const char* end);
void append_value(std::string& out, double value, const char* end);
