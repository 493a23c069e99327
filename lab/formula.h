#pragma once
// Signals from a formula in n (0 to N - 1), N and t = n / N. Only this grammar is
// evaluated; the text is compiled once into a short program of stack operations,
// so evaluation never recurses and the parser's depth is bounded.
//
//   sum     := product (('+' | '-') product)*
//   product := unary (('*' | '/') unary)*
//   unary   := ('-' | '+') unary | power
//   power   := atom ('^' unary)?           right to left: 2^3^2 is 2^9
//   atom    := number | n | N | t | pi | e | name '(' sum ')' | '(' sum ')'
//   name    := sin cos tan exp log sqrt abs sign floor step noise
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FormulaError {
  int column = 0;  // from 1; 0 when a sample is at fault
  std::string message;
};

class Formula {
 public:
  // The compiled formula, or the first error with its column, counted from
  // `first_column` for the text's first character.
  static Formula parse(std::string_view text, std::optional<FormulaError>& error, int first_column = 1);
  // The value at sample n of N; not finite where the maths is not (log 0, 1/0).
  // A noise seed that is not a whole number gives NaN.
  double evaluate(int n, int length) const;

  enum class Op : uint8_t;
  struct Step {
    Op op;
    double value;  // for a number
  };

 private:
  std::vector<Step> steps_;
  friend class FormulaParser;
};

struct SampledSignal {
  std::vector<double> samples;
  std::optional<FormulaError> error;  // a parse error, or column 0 and the sample that is not finite
};

// Every sample of the formula for 1 .. 312 samples, or why not.
SampledSignal sample_formula(std::string_view text, int length, int first_column = 1);
