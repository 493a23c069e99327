/*
 * Turns the text of a signal file into samples and back. Parsing takes the count first, since it
 * sets how many values are read after it, and stops at the first token that fails. Formatting does
 * not look for nan or infinities; writable answers that separately.
 */
#include "files/signal_format.h"

#include <algorithm>
#include <cmath>

#include "files/format_problem.h"
#include "files/number_file.h"

bool parse_signal_file(std::string_view text, int16_t levels, SignalFileData& out, FormatProblem* problem) {
  FormatProblem ignored;
  FormatProblem& why = problem ? *problem : ignored;
  TokenReader reader(text);
  int16_t n = 0;
  if (levels < 1 || levels > max_levels) return false;
  if (!reader.next_integer(n)) return refuse_count(reader, FormatProblem::Kind::not_a_count, why);
  if (n < 1 || n > max_samples) return refuse_range(FormatProblem::Kind::count_range, n, why);
  // Each further level doubles the samples needed: with 3 levels a count of 7 is refused and 8
  // passes.
  if (n < (1 << levels)) return refuse_too_short(n, levels, why);
  out.signal_length = n;
  for (int16_t i = 0; i < n; ++i) {
    if (!reader.next_value(out.samples[i])) return refuse_value(reader, i, n, why);
  }
  return true;
}

std::string format_signal_file(const SignalFileData& data) {
  std::string text;
  append_integer(text, data.signal_length, "\n");
  for (int16_t i = 0; i < data.signal_length; ++i) append_value(text, data.samples[i], "\n");
  return text;
}

int values_not_finite(const SignalFileData& data) {
  return static_cast<int>(
      std::count_if(data.samples, data.samples + data.signal_length, [](double v) { return !std::isfinite(v); }));
}

bool writable(const SignalFileData& data) { return values_not_finite(data) == 0; }
