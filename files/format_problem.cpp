/*
 * Fills in the FormatProblem that a parser leaves behind when it refuses a file. Each function
 * clears the record first, so no field of an earlier fault survives, and returns false for the
 * parser to pass on.
 */
#include "files/format_problem.h"

#include "files/number_file.h"

namespace {

// A note has one line; a long token is cut, and bytes that print nothing become '?'.
std::string shown_token(std::string_view token) {
  constexpr std::size_t most = 12;
  std::string shown;
  // Bytes above 126 become '?' whether char is signed or not. A token of 13 characters shows 12
  // and "...".
  for (const char c : token.substr(0, most)) shown += c >= 32 && c <= 126 ? c : '?';
  return token.size() > most ? shown + "..." : shown;
}

}  // namespace

bool refuse_count(const TokenReader& reader, FormatProblem::Kind kind, FormatProblem& problem) {
  problem = {};
  problem.kind = kind;
  problem.line = reader.line();
  problem.token = shown_token(reader.token());
  return false;
}

bool refuse_range(FormatProblem::Kind kind, long value, FormatProblem& problem) {
  problem = {};
  problem.kind = kind;
  problem.value = value;
  return false;
}

bool refuse_too_short(long samples, long levels, FormatProblem& problem) {
  problem = {};
  problem.kind = FormatProblem::Kind::too_short;
  problem.value = samples;
  problem.levels = levels;
  problem.needed = 1L << levels;
  return false;
}

bool refuse_value(const TokenReader& reader, long have, long needed, FormatProblem& problem) {
  problem = {};
  // An empty token means the text ran out, so it is tested before the token's contents are judged.
  problem.kind = reader.token().empty() ? FormatProblem::Kind::ends_early
                 : reader.too_large()   ? FormatProblem::Kind::too_large
                                        : FormatProblem::Kind::not_a_number;
  problem.line = reader.line();
  problem.token = shown_token(reader.token());
  problem.have = have;
  problem.needed = needed;
  return false;
}
