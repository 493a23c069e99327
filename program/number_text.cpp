#include "program/number_text.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

static const char* skip_blanks(const char* p) {
  while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

double read_decimal(const char* text) {
  const char* start = skip_blanks(text);
  const char* p = start;
  if (*p == '+' || *p == '-') ++p;
  int mantissa_digits = 0;
  while (is_digit(*p)) ++p, ++mantissa_digits;
  if (*p == '.') {
    ++p;
    while (is_digit(*p)) ++p, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (is_digit(*q)) {
      while (is_digit(*q)) ++q;
      p = q;
    }
  }
  // The prefix is now a plain decimal number, which strtod converts exactly as the
  // standard conversion would; an exponent too large gives infinity, which every
  // range check refuses.
  const std::string number(start, p);
  return std::strtod(number.c_str(), nullptr);
}

int16_t read_integer(const char* text) {
  const char* p = skip_blanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const char* digits_end = p;
  while (is_digit(*digits_end)) ++digits_end;
  // Digits beyond the 16-bit range stand for the largest value, whatever their count.
  int value = 0;
  if (std::from_chars(p, digits_end, value).ec != std::errc{} || value > 32767) value = p == digits_end ? 0 : 32767;
  return static_cast<int16_t>(negative ? -value : value);
}
