#pragma once
// A coefficient file as text: N and L, the two angles, every detail array finest
// first and the coarsest approximation, tail entries included.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/limits.h"
#include "engine/pyramid.h"
#include "files/format_problem.h"

// The longest coefficient array: level 0 of 312 samples.
inline constexpr int16_t band_capacity = max_samples / 2 + tail_entries;

struct CoefFileData {
  int16_t signal_length = 0;
  int16_t levels = 0;
  double alpha = 0.0;
  double beta = 0.0;
  double detail[max_levels][band_capacity] = {};  // level i: (N >> (i + 1)) + 5 entries
  double approximation[band_capacity] = {};       // level L - 1: (N >> L) + 5 entries
};

// Entries of either array of level i, tail included.
inline int16_t band_entries(int16_t n, int16_t i) {
  return static_cast<int16_t>(level_count(n, i) + tail_entries);
}

// True when the text is a complete coefficient file: N from 1 to 312, L from 1 to
// 6, N at least 2^L, then every value those imply. Text after the last value is
// ignored. On false, `out` may be partly written and `problem`, when given, says
// why.
bool parse_coef_file(std::string_view text, CoefFileData& out, FormatProblem* problem = nullptr);
std::string format_coef_file(const CoefFileData& data);
// False when a value is no finite number, whose text no reader would take.
bool writable(const CoefFileData& data);
// How many values are no finite number: what a writer that refuses says.
int values_not_finite(const CoefFileData& data);
