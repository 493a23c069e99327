/*
 * Reads one column of a NumPy array as doubles, fetching a single element at a time.
 * read_npy_column checks the fixed prefix, then has parse_header walk the dictionary text with a
 * DictReader, and turns type, shape and order into a byte offset for each row. The checks on item
 * size and shape come before the offset arithmetic, which relies on them. Rows are visited in
 * rising order, so the offsets only grow and a pipe can be read too.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "files/byte_order.h"
#include "files/import_formats.h"

// The .npy format: the magic "\x93NUMPY", a major and a minor version, the header's
// length (2 bytes little-endian in version 1, 4 in versions 2 and 3), and the header:
// a Python dict literal such as {'descr': '<f8', 'fortran_order': False,
// 'shape': (312,), } padded with blanks to a line end. The data follows.
namespace {

// Far more than any header NumPy writes (it pads them to a multiple of 64 bytes),
// and little enough to hold.
constexpr std::size_t npy_header_limit = std::size_t{1} << 20;

struct NpyHeader {
  // A copy, not a view: the header text lies in the input's buffer, which the reads of the
  // elements reuse.
  std::string descr;
  bool fortran_order = false;
  std::vector<std::size_t> shape;
};

// A cursor over the header text. Each method skips blanks first, and take, string and word move
// past their token only when it matches, so a caller can try one and then another at the same
// place. at_ never exceeds the text's size, which substr requires.
class DictReader {
 public:
  explicit DictReader(std::string_view text) : text_(text) {}

  void skip_blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n')) ++at_;
  }
  bool take(char c) {
    skip_blanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool peek(char c) {
    skip_blanks();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool string(std::string& out) {
    skip_blanks();
    if (at_ >= text_.size() || (text_[at_] != '\'' && text_[at_] != '"')) return false;
    const char quote = text_[at_++];
    // Escapes are not interpreted: the string ends at the next quote of the kind that opened it.
    const std::size_t end = text_.find(quote, at_);
    if (end == std::string_view::npos) return false;
    out = std::string(text_.substr(at_, end - at_));
    at_ = end + 1;
    return true;
  }
  bool word(std::string_view expected) {
    skip_blanks();
    if (text_.substr(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }
  bool integer(std::size_t& out) {
    skip_blanks();
    const std::size_t start = at_;
    out = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      // Checked before each digit is added: at or below this bound, out * 10 + 9 still fits a
      // size_t. A larger extent is refused rather than wrapped to a small one.
      if (out > (SIZE_MAX - 9) / 10) return false;
      out = out * 10 + static_cast<std::size_t>(text_[at_++] - '0');
    }
    if (at_ < text_.size() && text_[at_] == 'L') ++at_;  // Python 2 wrote long integers so
    return at_ > start;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

bool parse_shape(DictReader& reader, std::vector<std::size_t>& shape) {
  if (!reader.take('(')) return false;
  while (!reader.take(')')) {
    std::size_t extent = 0;
    if (!reader.integer(extent)) return false;
    shape.push_back(extent);
    // peek leaves the ')' for the loop's own test. "(312,)" gives one extent, "(3, 4)" two, and
    // "()" none, which read_npy_column refuses later.
    if (!reader.take(',') && !reader.peek(')')) return false;
  }
  return true;
}

// Keys may come in any order, but an unknown one is refused and all three must be present. Text
// after the closing brace, such as the padding, is not looked at.
bool parse_header(std::string_view text, NpyHeader& header) {
  DictReader reader(text);
  bool have_descr = false, have_order = false, have_shape = false;
  if (!reader.take('{')) return false;
  while (!reader.take('}')) {
    std::string key;
    if (!reader.string(key) || !reader.take(':')) return false;
    if (key == "descr") {
      // Only a quoted string is taken, so the list that describes a structured array fails here.
      if (!reader.string(header.descr)) return false;
      have_descr = true;
    } else if (key == "fortran_order") {
      header.fortran_order = reader.word("True");
      if (!header.fortran_order && !reader.word("False")) return false;
      have_order = true;
    } else if (key == "shape") {
      if (!parse_shape(reader, header.shape)) return false;
      have_shape = true;
    } else {
      return false;
    }
    if (!reader.take(',') && !reader.peek('}')) return false;
  }
  return have_descr && have_order && have_shape;
}

// Indices count from 0, as NumPy's do, unlike the column the caller passes.
std::string element_name(std::size_t row, std::size_t column, bool two_dimensional) {
  return "element [" + std::to_string(row) + (two_dimensional ? ", " + std::to_string(column) : "") + "]";
}

}  // namespace

bool read_npy_column(ImportInput& input, std::size_t column, const ValueWindow& window,
                     std::vector<double>& values, std::size_t& total, std::string& error) {
  values.clear();
  total = 0;
  constexpr std::string_view magic = "\x93NUMPY";
  std::string_view bytes;
  // Twelve bytes cover the magic, the version and the longer length field. Version 1 needs only
  // ten of them; the check below asks for all twelve in versions 2 and 3.
  if (!input.bytes_at(0, 12, bytes, error)) return false;
  if (bytes.size() < 10 || bytes.substr(0, magic.size()) != magic) {
    error = "the .npy header is cut short";
    return false;
  }
  const auto major = static_cast<uint8_t>(bytes[6]);
  if (major < 1 || major > 3) {
    error = ".npy version " + std::to_string(major) + " is not read";
    return false;
  }
  const std::size_t length_bytes = major == 1 ? 2 : 4;
  if (bytes.size() < 8 + length_bytes) {
    error = "the .npy header is cut short";
    return false;
  }
  // Two or four bytes, so it fits a size_t even where that has 32 bits.
  const auto header_length = static_cast<std::size_t>(unsigned_at(bytes, 8, length_bytes, false));
  // With version 1 and a header of 118 bytes the data starts at 8 + 2 + 118 = 128.
  const std::uint64_t data_start = 8 + length_bytes + header_length;
  // Of a pipe only what has come so far is known.
  const std::uint64_t size = input.size();
  const bool size_known = size != ImportInput::unknown_size;
  // The subtraction cannot wrap, since the prefix has already been read from within `size`.
  if (size_known && header_length > size - 8 - length_bytes) {
    error = "the .npy header is cut short: it needs " + std::to_string(header_length) + " bytes";
    return false;
  }
  // Tested before the header is fetched, because a pipe can claim up to 4 GiB and bytes_at would
  // try to hold it.
  if (header_length > npy_header_limit) {
    error = "the .npy header has " + std::to_string(header_length) + " bytes, more than the " +
            std::to_string(npy_header_limit) + " read of one";
    return false;
  }
  if (!input.bytes_at(8 + length_bytes, header_length, bytes, error)) return false;
  if (bytes.size() < header_length) {
    error = "the .npy header is cut short: it needs " + std::to_string(header_length) + " bytes";
    return false;
  }
  NpyHeader header;
  if (!parse_header(bytes, header)) {
    error = "the .npy header is no dictionary of descr, fortran_order and shape";
    return false;
  }
  const std::string& descr = header.descr;
  const char order = descr.empty() ? '?' : descr[0];
  const char type = descr.size() > 1 ? descr[1] : '?';
  // "<f8" gives order '<', type 'f' and item 8. A descr of another length, such as "<f16", leaves
  // item 0, which the type check refuses before anything is divided by it.
  const std::size_t item = descr.size() == 3 && descr[2] >= '1' && descr[2] <= '8' ? static_cast<std::size_t>(descr[2] - '0') : 0;
  const bool known_order = order == '<' || order == '>' || order == '|' || order == '=';
  const bool integer = (type == 'i' || type == 'u') && (item == 1 || item == 2 || item == 4 || item == 8);
  const bool floating = type == 'f' && (item == 4 || item == 8);
  if (!known_order || (!integer && !floating)) {
    error = "arrays of type '" + printable(descr) + "' are not read: save integers or float32 or float64";
    return false;
  }
  const bool big_endian = order == '>' || (order == '=' && machine_is_big_endian());
  if (header.shape.empty() || header.shape.size() > 2) {
    error = "the array has " + std::to_string(header.shape.size()) + " dimensions; only 1 or 2 are read";
    return false;
  }
  const bool two_dimensional = header.shape.size() == 2;
  const std::size_t rows = header.shape[0];
  const std::size_t columns = two_dimensional ? header.shape[1] : 1;
  if (column < 1 || static_cast<std::size_t>(column) > columns) {
    error = "there is no column " + std::to_string(column) + ", the array has " + std::to_string(columns);
    return false;
  }
  // A pipe's length is not known: there only a shape no file could hold is refused.
  const std::uint64_t available = ((size_known ? size : UINT64_MAX) - data_start) / item;
  // Dividing avoids the overflow that rows * columns could have. With 1000 data bytes of 8-byte
  // items, 125 values are available; at 4 columns, 125 / 4 = 31 rows pass and 32 are refused.
  // Passing also keeps the element offsets below within 64 bits.
  if (columns != 0 && rows > available / columns) {
    error = size_known ? "the data is cut short: the shape needs " + std::to_string(rows) + " x " +
                             std::to_string(columns) + " values, the file holds " + std::to_string(available)
                       : "the shape " + std::to_string(rows) + " x " + std::to_string(columns) + " is larger than any file";
    return false;
  }
  const std::size_t k = column - 1;
  // The whole column's length, whatever the window takes: a window that begins past the end yields
  // no values but still succeeds with this total.
  total = rows;
  // Only the rows taken are read: a large array costs no more than a small one.
  const std::size_t last = window.first >= rows ? rows : window.first + std::min(window.most, rows - window.first);
  // `last` clamps `most` before adding it, so SIZE_MAX cannot wrap: 10 rows from index 4 end at 4
  // + 6 = 10.
  for (std::size_t row = window.first; row < last; ++row) {
    // In an array of 3 rows and 2 columns, row 1 of k = 1 is at 1 * 3 + 1 = 4 when columns are
    // contiguous (Fortran order), and at 1 * 2 + 1 = 3 when rows are. In one dimension both give
    // `row`.
    const std::uint64_t index = header.fortran_order ? std::uint64_t{k} * rows + row : std::uint64_t{row} * columns + k;
    if (!input.bytes_at(data_start + index * item, item, bytes, error)) return false;
    if (bytes.size() < item) {
      error = "the input ends before " + element_name(row, k, two_dimensional);
      return false;
    }
    double value = 0.0;
    if (floating) {
      value = float_at(bytes, 0, item, big_endian);
    } else if (type == 'i') {
      value = static_cast<double>(signed_at(bytes, 0, item, big_endian));
    } else {
      value = static_cast<double>(unsigned_at(bytes, 0, item, big_endian));
    }
    if (!std::isfinite(value)) {
      error = element_name(row, k, two_dimensional) + " is not a finite number";
      return false;
    }
    values.push_back(value);
  }
  if (rows == 0) {
    error = "the array holds no values";
    return false;
  }
  return true;
}
