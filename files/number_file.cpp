#include "files/number_file.h"

#include <charconv>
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
  const std::string_view digits = token.substr(at);
  if (digits.empty() || !is_digit(digits.front())) return false;
  // The sign is taken apart, since from_chars refuses a '+'; the magnitude of -32768
  // still fits.
  int magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (error != std::errc{} || end != digits.data() + digits.size()) return false;
  const int result = at == 1 && token[0] == '-' ? -magnitude : magnitude;
  if (result < INT16_MIN || result > INT16_MAX) return false;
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
