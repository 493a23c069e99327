/*
 * Parses and prints a coefficient file held in memory as text. The reader checks both counts
 * before it touches an array, then takes the values in the order the writer puts them out, so the
 * two must change together. The check for finite values walks the same entries, tail included.
 */
#include "files/coef_format.h"

#include <cmath>

#include "files/format_problem.h"
#include "files/number_file.h"

bool parse_coef_file(std::string_view text, CoefFileData& out, FormatProblem* problem) {
  FormatProblem ignored;
  FormatProblem& why = problem ? *problem : ignored;
  using Kind = FormatProblem::Kind;
  TokenReader reader(text);
  int16_t n = 0;
  int16_t l = 0;
  if (!reader.next_integer(n)) return refuse_count(reader, Kind::not_a_count, why);
  if (!reader.next_integer(l)) return refuse_count(reader, Kind::not_a_level_count, why);
  // These ranges keep the later indices inside the arrays of CoefFileData, and the level count
  // must be in range before it serves as a shift.
  if (n < 1 || n > max_samples) return refuse_range(Kind::count_range, n, why);
  if (l < 1 || l > max_levels) return refuse_range(Kind::level_range, l, why);
  if (n < (1 << l)) return refuse_too_short(n, l, why);
  out.signal_length = n;
  out.levels = l;
  // Every value the file must hold, counted for the message of one that is missing.
  long needed = 2;
  // For N = 8 and L = 2 the details have 4 + 5 and 2 + 5 entries and the approximation 2 + 5, so
  // with the two angles 25 values are needed.
  for (int16_t i = 0; i < l; ++i) needed += band_entries(n, i);
  needed += band_entries(n, static_cast<int16_t>(l - 1));
  long have = 0;
  const auto next = [&](double& value) {
    // Counts successes only, so a refusal reports how many values came before it.
    if (reader.next_value(value)) return ++have, true;
    return refuse_value(reader, have, needed, why);
  };
  if (!next(out.alpha) || !next(out.beta)) return false;
  for (int16_t i = 0; i < l; ++i) {
    for (int16_t j = 0; j < band_entries(n, i); ++j) {
      if (!next(out.detail[i][j])) return false;
    }
  }
  for (int16_t j = 0; j < band_entries(n, static_cast<int16_t>(l - 1)); ++j) {
    if (!next(out.approximation[j])) return false;
  }
  return true;
}

// The two lengths bound the loops as they stand, so they must already lie in the ranges the parser
// enforces.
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

int values_not_finite(const CoefFileData& data) {
  int count = !std::isfinite(data.alpha) + !std::isfinite(data.beta);
  for (int16_t i = 0; i < data.levels; ++i) {
    for (int16_t j = 0; j < band_entries(data.signal_length, i); ++j) count += !std::isfinite(data.detail[i][j]);
  }
  for (int16_t j = 0; j < band_entries(data.signal_length, data.levels - 1); ++j) {
    count += !std::isfinite(data.approximation[j]);
  }
  return count;
}

bool writable(const CoefFileData& data) { return values_not_finite(data) == 0; }
