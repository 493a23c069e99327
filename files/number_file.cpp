#include "files/number_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

// The largest double exactly, as 0.DIGITS times ten to the power 309.
constexpr std::string_view largest_digits =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
    "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
    "168738177180919299881250404026184124858368";
constexpr long largest_exponent = 309;

// True for a decimal above the largest double by less than half a unit of its
// last digit: what the writers' 15 digits make of values near the largest double.
// `token` has passed is_decimal.
bool rounds_to_largest(std::string_view token) {
  std::size_t at = 0;
  skip_sign(token, at);
  std::string digits;
  long point = 0;  // the value is 0.digits times ten to the power point + exponent
  bool after_point = false;
  for (; at < token.size() && token[at] != 'e' && token[at] != 'E'; ++at) {
    if (token[at] == '.') {
      after_point = true;
    } else if (digits.empty() && token[at] == '0') {
      if (after_point) --point;
    } else {
      digits += token[at];
      if (!after_point) ++point;
    }
  }
  long exponent = 0;
  if (at < token.size()) {
    ++at;
    const bool negative = token[at] == '-';
    skip_sign(token, at);
    for (; at < token.size(); ++at) exponent = std::min(exponent * 10 + (token[at] - '0'), 100000L);
    if (negative) exponent = -exponent;
  }
  if (digits.empty() || point + exponent != largest_exponent) return false;
  // The lower end of the digits' half unit: one less in the last digit, then a 5.
  std::size_t last = digits.size() - 1;
  while (digits[last] == '0') digits[last--] = '9';
  --digits[last];
  digits += '5';
  const std::size_t width = std::max(digits.size(), largest_digits.size());
  std::string largest(largest_digits);
  digits.resize(width, '0');
  largest.resize(width, '0');
  return digits < largest;
}

}  // namespace

bool is_token_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TokenReader::next_token() {
  std::size_t start = 0;
  while (start < text_.size() && is_token_space(text_[start])) {
    if (text_[start] == '\n') ++line_;
    ++start;
  }
  std::size_t end = start;
  while (end < text_.size() && !is_token_space(text_[end])) ++end;
  token_ = text_.substr(start, end - start);
  too_large_ = false;
  text_.remove_prefix(end);
  return token_;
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
  // is an exponent too large for a double.
  const std::string copy(token);
  const double result = std::strtod(copy.c_str(), nullptr);
  if (std::isfinite(result)) {
    value = result;
    return true;
  }
  if (!rounds_to_largest(token)) {
    too_large_ = true;
    return false;
  }
  value = std::copysign(std::numeric_limits<double>::max(), result);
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
