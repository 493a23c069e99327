#pragma once
// Why a signal or coefficient file was refused: the kind of fault and the numbers
// and text that go with it, so that the program can say it in one line. The
// sentences themselves live with the program's other notes.
#include <string>

struct FormatProblem {
  enum class Kind {
    none,
    not_a_count,          // `token` at `line` is no sample count
    count_range,          // the sample count `value` is outside 1 .. 312
    not_a_level_count,    // `token` at `line` is no level count
    level_range,          // the level count `value` is outside 1 .. 6
    too_short,            // `value` samples, `needed` for `levels` levels
    not_a_number,         // `token` at `line` is no decimal number
    too_large,            // `token` at `line` lies beyond the largest double
    ends_early,           // the file ends after `have` of `needed` values
  };
  Kind kind = Kind::none;
  int line = 0;
  std::string token;  // cut to a few characters
  long value = 0, needed = 0, have = 0, levels = 0;
};

class TokenReader;

// Each records one fault in `problem`, from what `reader` last met where it takes
// one, and returns false, so that a parser can end with it.
bool refuse_count(const TokenReader& reader, FormatProblem::Kind kind, FormatProblem& problem);
bool refuse_range(FormatProblem::Kind kind, long value, FormatProblem& problem);
bool refuse_too_short(long samples, long levels, FormatProblem& problem);
// `have` of `needed` values were read before the one the reader refused.
bool refuse_value(const TokenReader& reader, long have, long needed, FormatProblem& problem);
