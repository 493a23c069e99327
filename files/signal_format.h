#pragma once
// A signal file as text: the sample count alone on the first line, then one sample
// per line.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/limits.h"
#include "files/format_problem.h"

struct SignalFileData {
  int16_t signal_length = 0;
  double samples[max_samples] = {};
};

// True when the text is a complete signal file for `levels` levels: a count from
// 1 to 312 and at least 2^levels, then that many values. Text after the last
// sample is ignored. On false, `out` may be partly written and `problem`, when
// given, says why.
bool parse_signal_file(std::string_view text, int16_t levels, SignalFileData& out,
                       FormatProblem* problem = nullptr);
std::string format_signal_file(const SignalFileData& data);
// False when a sample is no finite number, whose text no reader would take.
bool writable(const SignalFileData& data);
// How many values are no finite number: what a writer that refuses says.
int values_not_finite(const SignalFileData& data);
