#include <cmath>
#include <cstdlib>
#include <string>

#include "files/import_formats.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view field) {
  while (!field.empty() && is_blank(field.front())) field.remove_prefix(1);
  while (!field.empty() && is_blank(field.back())) field.remove_suffix(1);
  return field;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

// A decimal number, or one of the words for a value that is no finite number (so
// that it is refused as such rather than as text). The syntax is checked here, so
// strtod, in the C locale, sees only [sign] digits [. digits] [e [sign] digits].
bool parse_number(std::string_view field, char decimal_point, double& value) {
  std::string token;
  std::size_t at = 0;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) token += field[at++];
  const std::string_view word = field.substr(at);
  if (equals_ignoring_case(word, "nan") || equals_ignoring_case(word, "inf") ||
      equals_ignoring_case(word, "infinity")) {
    value = equals_ignoring_case(word, "nan") ? NAN : token == "-" ? -INFINITY : INFINITY;
    return true;
  }
  std::size_t digits = 0;
  while (at < field.size() && is_digit(field[at])) token += field[at++], ++digits;
  if (at < field.size() && field[at] == decimal_point) {
    token += '.';
    ++at;
    while (at < field.size() && is_digit(field[at])) token += field[at++], ++digits;
  }
  if (digits == 0) return false;
  if (at < field.size() && (field[at] == 'e' || field[at] == 'E')) {
    token += field[at++];
    if (at < field.size() && (field[at] == '+' || field[at] == '-')) token += field[at++];
    std::size_t exponent_digits = 0;
    while (at < field.size() && is_digit(field[at])) token += field[at++], ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (at != field.size()) return false;
  value = std::strtod(token.c_str(), nullptr);
  return true;
}

// Splits one line at `separator` (' ' for runs of blanks), unquoting fields that a
// spreadsheet put in double quotes.
std::vector<std::string> split_fields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  if (separator == ' ') {
    while (true) {
      while (at < line.size() && is_blank(line[at])) ++at;
      if (at == line.size()) return fields;
      const std::size_t start = at;
      while (at < line.size() && !is_blank(line[at])) ++at;
      std::string field(line.substr(start, at - start));
      if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
      fields.push_back(field);
    }
  }
  while (true) {
    while (at < line.size() && is_blank(line[at]) && line[at] != separator) ++at;
    std::string field;
    if (at < line.size() && line[at] == '"') {
      for (++at; at < line.size(); ++at) {
        if (line[at] != '"') {
          field += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
      const std::size_t end = line.find(separator, at);
      field += std::string(trimmed(line.substr(at, end == std::string_view::npos ? line.npos : end - at)));
      at = end;
    } else {
      const std::size_t end = line.find(separator, at);
      field = std::string(trimmed(line.substr(at, end == std::string_view::npos ? line.npos : end - at)));
      at = end;
    }
    fields.push_back(field);
    if (at == std::string_view::npos) return fields;
    ++at;
  }
}

char separator_of(std::string_view text) {
  for (const char c : {';', '\t', ','}) {
    if (text.find(c) != std::string_view::npos) return c;
  }
  return ' ';
}

std::string quoted(std::string_view field) {
  constexpr std::size_t shown = 40;
  std::string text = "'";
  for (const char c : field.substr(0, shown)) text += static_cast<unsigned char>(c) < 32 ? '?' : c;
  return text + (field.size() > shown ? "...'" : "'");
}

}  // namespace

bool read_text_column(std::string_view text, int column, std::vector<double>& values, std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const char separator = separator_of(text);
  const char decimal_point = separator == ';' || separator == '\t' ? ',' : '.';
  values.clear();
  bool first_line = true;
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trimmed(line).empty()) continue;
    const std::vector<std::string> fields = split_fields(line, separator);
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (first_line) {
      first_line = false;
      bool all_numbers = true;
      double ignored = 0.0;
      for (const std::string& field : fields) all_numbers = all_numbers && parse_number(field, decimal_point, ignored);
      if (!all_numbers) continue;
    }
    if (column < 1 || static_cast<std::size_t>(column) > fields.size()) {
      error = where + "there is no column " + std::to_string(column) + ", the line has " +
              std::to_string(fields.size());
      return false;
    }
    const std::string& field = fields[static_cast<std::size_t>(column - 1)];
    double value = 0.0;
    if (field.empty()) {
      error = where + "column " + std::to_string(column) + " is empty";
      return false;
    }
    if (!parse_number(field, decimal_point, value)) {
      error = where + quoted(field) + " is not a number";
      return false;
    }
    if (!std::isfinite(value)) {
      error = where + quoted(field) + " is not a finite number";
      return false;
    }
    values.push_back(value);
  }
  if (values.empty()) {
    error = "the file holds no numbers";
    return false;
  }
  return true;
}
