#include "files/signal_format.h"

#include <algorithm>
#include <cmath>

#include "files/number_file.h"

bool parse_signal_file(std::string_view text, int16_t levels, SignalFileData& out) {
  TokenReader reader(text);
  int16_t n = 0;
  if (levels < 1 || levels > max_levels || !reader.next_integer(n)) return false;
  if (n < 1 || n > max_samples || n < (1 << levels)) return false;
  out.signal_length = n;
  for (int16_t i = 0; i < n; ++i) {
    if (!reader.next_value(out.samples[i])) return false;
  }
  return true;
}

std::string format_signal_file(const SignalFileData& data) {
  std::string text;
  append_integer(text, data.signal_length, "\n");
  for (int16_t i = 0; i < data.signal_length; ++i) append_value(text, data.samples[i], "\n");
  return text;
}

bool writable(const SignalFileData& data) {
  return std::all_of(data.samples, data.samples + data.signal_length, [](double v) { return std::isfinite(v); });
}
