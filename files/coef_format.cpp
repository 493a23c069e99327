#include "files/coef_format.h"

#include <cmath>

#include "files/number_file.h"

bool parse_coef_file(std::string_view text, CoefFileData& out) {
  TokenReader reader(text);
  int16_t n = 0;
  int16_t l = 0;
  if (!reader.next_integer(n) || !reader.next_integer(l)) return false;
  if (n < 1 || n > max_samples || l < 1 || l > max_levels || n < (1 << l)) return false;
  out.signal_length = n;
  out.levels = l;
  if (!reader.next_value(out.alpha) || !reader.next_value(out.beta)) return false;
  for (int16_t i = 0; i < l; ++i) {
    for (int16_t j = 0; j < band_entries(n, i); ++j) {
      if (!reader.next_value(out.detail[i][j])) return false;
    }
  }
  for (int16_t j = 0; j < band_entries(n, l - 1); ++j) {
    if (!reader.next_value(out.approximation[j])) return false;
  }
  return true;
}

std::string format_coef_file(const CoefFileData& data) {
  std::string text;
  append_integer(text, data.signal_length, "   ");
  append_integer(text, data.levels, "\n");
  append_value(text, data.alpha, "   ");
  append_value(text, data.beta, "\n");
  for (int16_t i = 0; i < data.levels; ++i) {
    for (int16_t j = 0; j < band_entries(data.signal_length, i); ++j) {
      append_value(text, data.detail[i][j], "\n");
    }
  }
  for (int16_t j = 0; j < band_entries(data.signal_length, data.levels - 1); ++j) {
    append_value(text, data.approximation[j], "\n");
  }
  return text;
}

bool writable(const CoefFileData& data) {
  bool finite = std::isfinite(data.alpha) && std::isfinite(data.beta);
  for (int16_t i = 0; i < data.levels; ++i) {
    for (int16_t j = 0; j < band_entries(data.signal_length, i); ++j) finite = finite && std::isfinite(data.detail[i][j]);
  }
  for (int16_t j = 0; j < band_entries(data.signal_length, data.levels - 1); ++j) {
    finite = finite && std::isfinite(data.approximation[j]);
  }
  return finite;
}
