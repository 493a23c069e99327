#include <cmath>
#include <cstdint>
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

// Reads the field that begins at `at` of a line split at `separator` (' ' for runs
// of blanks) into `field`, unquoting one that a spreadsheet put in double quotes,
// and moves `at` past it and its separator; false when the line has no more. One
// field at a time, so that a long line costs no more than its own text.
class FieldReader {
 public:
  FieldReader(std::string_view line, char separator) : line_(line), separator_(separator) {}

  bool next(std::string& field) {
    field.clear();
    if (separator_ == ' ') {
      while (at_ < line_.size() && is_blank(line_[at_])) ++at_;
      if (at_ == line_.size()) return false;
      const std::size_t start = at_;
      while (at_ < line_.size() && !is_blank(line_[at_])) ++at_;
      std::string_view word = line_.substr(start, at_ - start);
      if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
      field.assign(word);
      return true;
    }
    if (done_) return false;
    while (at_ < line_.size() && is_blank(line_[at_]) && line_[at_] != separator_) ++at_;
    if (at_ < line_.size() && line_[at_] == '"') {
      for (++at_; at_ < line_.size(); ++at_) {
        if (line_[at_] != '"') {
          field += line_[at_];
        } else if (at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
          field += '"';
          ++at_;
        } else {
          ++at_;
          break;
        }
      }
    }
    const std::size_t end = line_.find(separator_, at_);
    field += trimmed(line_.substr(at_, end == std::string_view::npos ? line_.npos : end - at_));
    done_ = end == std::string_view::npos;
    at_ = done_ ? line_.size() : end + 1;
    return true;
  }

 private:
  std::string_view line_;
  char separator_;
  std::size_t at_ = 0;
  bool done_ = false;
};

char separator_of(std::string_view text) {
  for (const char c : {';', '\t', ','}) {
    if (text.find(c) != std::string_view::npos) return c;
  }
  return ' ';
}

std::string quoted(std::string_view field) {
  constexpr std::size_t shown = 40;
  std::string text = "'";
  text += printable(field.substr(0, shown));
  text += field.size() > shown ? "...'" : "'";
  return text;
}

// Control bytes other than line ends and blanks, which no text table holds: the
// first one's place, or npos.
std::size_t first_binary_byte(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte < 0x20 && byte != '\n' && byte != '\r' && !is_blank(text[at])) || byte == 0x7F) return at;
  }
  return std::string_view::npos;
}

// `text` starts at byte `offset` of the table (its byte order mark not counted).
bool holds_only_text(std::string_view text, std::uint64_t offset, std::string& error) {
  const std::size_t at = first_binary_byte(text);
  if (at == std::string_view::npos) return true;
  error = "not text: byte " + std::to_string(offset + at + 1) + " is " + printable(text.substr(at, 1)) +
          ", which no text table holds";
  return false;
}

// A header holds text: a field that is neither a number nor empty.
bool is_header(std::string_view line, char separator, char decimal_point) {
  FieldReader fields(line, separator);
  double ignored = 0.0;
  for (std::string field; fields.next(field);)
    if (!field.empty() && !parse_number(field, decimal_point, ignored)) return true;
  return false;
}

}  // namespace

bool read_text_column(ImportInput& input, std::size_t column, const ValueWindow& window,
                      std::vector<double>& values, std::size_t& total, std::string& error) {
  values.clear();
  total = 0;
  std::string_view text;
  if (!input.bytes_at(0, import_line_limit, text, error)) return false;
  const std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  text.remove_prefix(start);
  // The first bytes are checked at once, so that a binary file is refused as such
  // before its first "line" is; each line is checked again as it is read.
  if (!holds_only_text(text, 0, error)) return false;
  const char separator = separator_of(text);
  const char decimal_point = separator == ';' || separator == '\t' ? ',' : '.';
  bool first_line = true;
  std::size_t line_number = 0;
  std::string field;
  for (std::uint64_t at = start; total < window.stop;) {
    // One byte past the longest line: a line end must lie within it.
    if (!input.bytes_at(at, import_line_limit + 1, text, error)) return false;
    if (text.empty()) break;
    ++line_number;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos && text.size() > import_line_limit) {
      error = "line " + std::to_string(line_number) + " is longer than " + import_line_limit_text() +
              ", the longest line read";
      return false;
    }
    std::string_view line = text.substr(0, end);
    if (!holds_only_text(line, at - start, error)) return false;
    at += end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trimmed(line).empty()) continue;
    if (first_line) {
      first_line = false;
      if (is_header(line, separator, decimal_point)) continue;
    }
    const auto where = [&] { return "line " + std::to_string(line_number) + ": "; };
    FieldReader fields(line, separator);
    std::size_t fields_seen = 0;
    while (fields_seen < column && fields.next(field)) ++fields_seen;
    if (column < 1 || fields_seen < column) {
      error = where() + "there is no column " + std::to_string(column) + ", the line has " + std::to_string(fields_seen);
      return false;
    }
    double value = 0.0;
    if (field.empty()) {
      error = where() + "column " + std::to_string(column) + " is empty";
      return false;
    }
    if (!parse_number(field, decimal_point, value)) {
      error = where() + quoted(field) + " is not a number";
      return false;
    }
    if (!std::isfinite(value)) {
      error = where() + quoted(field) + " is not a finite number";
      return false;
    }
    if (total >= window.first && total - window.first < window.most) values.push_back(value);
    ++total;
  }
  if (total == 0) {
    error = "the file holds no numbers";
    return false;
  }
  return true;
}
