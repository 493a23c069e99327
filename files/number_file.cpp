#include "files/number_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Advances past a run of digits; returns how many there were.
std::size_t skip_digits(std::string_view token, std::size_t& at) {
  const std::size_t start = at;
  while (at < token.size() && is_digit(token[at])) ++at;
  return at - start;
}

void skip_sign(std::string_view token, std::size_t& at) {
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
}

bool is_decimal(std::string_view token) {
  std::size_t at = 0;
  skip_sign(token, at);
  std::size_t mantissa_digits = skip_digits(token, at);
  if (at < token.size() && token[at] == '.') {
    ++at;
    mantissa_digits += skip_digits(token, at);
  }
  if (mantissa_digits == 0) return false;
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    skip_sign(token, at);
    if (skip_digits(token, at) == 0) return false;
  }
  return at == token.size();
}

}  // namespace

bool is_token_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TokenReader::next_token() {
  std::size_t start = 0;
  while (start < text_.size() && is_token_space(text_[start])) ++start;
  std::size_t end = start;
  while (end < text_.size() && !is_token_space(text_[end])) ++end;
  const std::string_view token = text_.substr(start, end - start);
  text_.remove_prefix(end);
  return token;
}

bool TokenReader::next_integer(int16_t& value) {
  const std::string_view token = next_token();
  std::size_t at = 0;
  skip_sign(token, at);
  const bool negative = at == 1 && token[0] == '-';
  long magnitude = 0;
  const std::size_t first_digit = at;
  for (; at < token.size(); ++at) {
    if (!is_digit(token[at])) return false;
    magnitude = magnitude * 10 + (token[at] - '0');
    if (magnitude > 32768) return false;
  }
  if (at == first_digit) return false;
  const long result = negative ? -magnitude : magnitude;
  if (result > INT16_MAX) return false;
  value = static_cast<int16_t>(result);
  return true;
}

bool TokenReader::next_value(double& value) {
  const std::string_view token = next_token();
  if (!is_decimal(token)) return false;
  // The syntax is checked, so strtod sees only a plain decimal number; what is left
  // to refuse is an exponent too large for a double.
  const std::string copy(token);
  const double result = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(result)) return false;
  value = result;
  return true;
}

void append_integer(std::string& out, int16_t value, const char* end) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  out += text;
  out += end;
}

void append_value(std::string& out, double value, const char* end) {
  char text[40];
  std::snprintf(text, sizeof text, "%20.14le", value);
  out += text;
  out += end;
}
