/*
 * Compiles a formula's text into a postfix list of steps and runs that list on a value stack.
 * FormulaParser descends from sum through product, unary and power to atom, and emits an operator
 * after its operands, so no tree is built. Formula::parse returns the steps or an error with its
 * column. sample_formula parses once, then evaluates the same steps for each n from 0 to length -
 * 1 and gives up at the first value that is not finite.
 */
#include "lab/formula.h"

#include <cmath>
#include <numbers>

#include "engine/limits.h"
#include "engine/portable_trig.h"
#include "lab/noise.h"
#include "lab/quoted.h"
#include "program/number_text.h"

// The first row pushes a value. In the second, add to power replace two values by one, while
// negate, like the functions of the last row, replaces the top value.
enum class Formula::Op : uint8_t {
  number, index, length, fraction,
  add, subtract, multiply, divide, power, negate,
  sin, cos, tan, exp, log, sqrt, abs, sign, floor, step, noise,
};

namespace {

using Op = Formula::Op;

// Deep enough for any formula a person writes, shallow enough for any stack.
constexpr int deepest_nesting = 64;

struct Name {
  std::string_view text;
  Op op;
  bool function;
};

// Matching is case-sensitive: n is the sample's index, N the length. pi and e share Op::number,
// and name() supplies their values: a constant other than pi gets e there, so a new one needs its
// own case.
constexpr Name names[] = {
    {"n", Op::index, false},    {"N", Op::length, false},   {"t", Op::fraction, false},
    {"pi", Op::number, false},  {"e", Op::number, false},   {"sin", Op::sin, true},
    {"cos", Op::cos, true},     {"tan", Op::tan, true},     {"exp", Op::exp, true},
    {"log", Op::log, true},     {"sqrt", Op::sqrt, true},   {"abs", Op::abs, true},
    {"sign", Op::sign, true},   {"floor", Op::floor, true}, {"step", Op::step, true},
    {"noise", Op::noise, true},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// Taken in long double and rounded once, as the engine's sine is, so that the
// window and the page nearly always agree.
double wide_tan(double x) { return static_cast<double>(std::tan(static_cast<long double>(x))); }
double wide_exp(double x) { return static_cast<double>(std::exp(static_cast<long double>(x))); }
double wide_log(double x) { return static_cast<double>(std::log(static_cast<long double>(x))); }

}  // namespace

// Appends directly to the steps of `out` and only views the text, so both must outlive the parser.
// Between tokens at_ stands on a non-blank character or at the end, because whatever consumes a
// token also skips the blanks behind it. A parsing method that returns false has set error_, and
// its callers just pass the false on.
class FormulaParser {
 public:
  FormulaParser(std::string_view text, int first_column, Formula& out)
      : text_(text), first_column_(first_column), steps_(out.steps_) {}

  std::optional<FormulaError> run() {
    skip_blanks();
    if (at_ == text_.size()) return fail("the formula is empty");
    if (!sum()) return error_;
    // A complete sum may leave text over: "2n" stops at the n, since multiplication has to be
    // written out.
    if (at_ != text_.size()) return fail(quoted(std::string_view(&text_[at_], 1)) + " cannot follow here");
    return std::nullopt;
  }

 private:
  bool sum() { return left_to_right(&FormulaParser::product, '+', Op::add, '-', Op::subtract); }
  bool product() { return left_to_right(&FormulaParser::unary, '*', Op::multiply, '/', Op::divide); }

  // operand ((first | second) operand)*, grouped from the left.
  bool left_to_right(bool (FormulaParser::*operand)(), char first, Op first_op, char second, Op second_op) {
    if (!(this->*operand)()) return false;
    while (peek(first) || peek(second)) {
      const Op op = take() == first ? first_op : second_op;
      if (!(this->*operand)()) return false;
      // Emitted before the next operand is read, which groups from the left: 8-3-2 becomes 8 3 - 2
      // - and gives 3.
      emit(op);
    }
    return true;
  }

  // A sign binds more loosely than '^': -2^2 becomes 2 2 ^ negate, which is -4.
  bool unary() {
    if (!peek('-') && !peek('+')) return power();
    const bool minus = take() == '-';
    if (!deeper() || !unary()) return false;
    // The depth is restored only on success; after an error the parse ends anyway.
    --depth_;
    if (minus) emit(Op::negate);
    return true;
  }

  // The exponent is read by unary(), which allows 2^-1 and groups from the right: 2^3^2 is 2^9 =
  // 512.
  bool power() {
    if (!atom()) return false;
    if (!peek('^')) return true;
    take();
    if (!deeper() || !unary()) return false;
    --depth_;
    emit(Op::power);
    return true;
  }

  // A sum in parentheses, at the '(' that opens it.
  bool parenthesised() {
    const std::size_t open = at_;
    take();
    if (!deeper() || !sum()) return false;
    --depth_;
    // The error is placed where the ')' was expected, while its message names the column of the
    // '('.
    if (!peek(')')) return fail_bool("the '(' at column " + std::to_string(column_of(open)) + " is not closed", at_);
    take();
    return true;
  }

  bool atom() {
    if (at_ == text_.size()) return fail_bool("the formula ends where a value should follow");
    const char c = text_[at_];
    if (c == '(') return parenthesised();
    if (is_digit(c) || c == '.') return number();
    if (is_letter(c)) return name();
    return fail_bool(quoted(std::string_view(&text_[at_], 1)) + " cannot start a value");
  }

  // digits [. digits] or . digits, then e [sign] digits: the same decimals as a
  // typed angle, read the same way.
  bool number() {
    const std::size_t start = at_;
    std::size_t p = at_, digits = 0;
    while (p < text_.size() && is_digit(text_[p])) ++p, ++digits;
    if (p < text_.size() && text_[p] == '.') {
      ++p;
      while (p < text_.size() && is_digit(text_[p])) ++p, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and a lone "."
    // does not.
    if (digits == 0) return fail_bool("'.' needs a digit beside it");
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
      // q looks ahead, and p follows only if the exponent has a digit. In "2e" the number is
      // therefore 2, and run() reports the e as something that cannot follow.
      std::size_t q = p + 1;
      if (q < text_.size() && (text_[q] == '+' || text_[q] == '-')) ++q;
      if (q < text_.size() && is_digit(text_[q])) {
        while (q < text_.size() && is_digit(text_[q])) ++q;
        p = q;
      }
    }
    const std::string digits_text(text_.substr(start, p - start));
    const double value = read_decimal(digits_text.c_str());
    if (!std::isfinite(value)) return fail_bool("the number is too large for a double", start);
    at_ = p;
    steps_.push_back({Op::number, value});
    skip_blanks();
    return true;
  }

  // Digits belong to the word, so "sin2" is one unknown name. Blanks may stand between a function
  // and its '('.
  bool name() {
    const std::size_t start = at_;
    while (at_ < text_.size() && (is_letter(text_[at_]) || is_digit(text_[at_]))) ++at_;
    const std::string_view word = text_.substr(start, at_ - start);
    skip_blanks();
    for (const Name& known : names) {
      if (known.text != word) continue;
      if (!known.function) {
        const double constant = word == "pi" ? std::numbers::pi : std::numbers::e;
        steps_.push_back({known.op, known.op == Op::number ? constant : 0.0});
        return true;
      }
      if (!peek('(')) return fail_bool(std::string(word) + " needs its argument in parentheses: " +
                                           std::string(word) + "(...)", at_);
      if (!parenthesised()) return false;
      emit(known.op);
      return true;
    }
    return fail_bool("unknown name " + quoted(word), start);
  }

  // Parentheses, signs and exponents each count as a level while they are open, which bounds the
  // recursion: the 64th level passes, the 65th is refused.
  bool deeper() {
    if (++depth_ <= deepest_nesting) return true;
    return fail_bool("the formula nests deeper than " + std::to_string(deepest_nesting) + " levels");
  }

  bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  char take() {
    const char c = text_[at_++];
    skip_blanks();
    return c;
  }
  void skip_blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  void emit(Op op) { steps_.push_back({op, 0.0}); }

  int column_of(std::size_t at) const { return static_cast<int>(at) + first_column_; }
  FormulaError fail(std::string message) { return {column_of(at_), std::move(message)}; }
  bool fail_bool(std::string message, std::size_t where) {
    error_ = FormulaError{column_of(where), std::move(message)};
    return false;
  }
  bool fail_bool(std::string message) { return fail_bool(std::move(message), at_); }

  std::string_view text_;
  int first_column_;
  std::vector<Formula::Step>& steps_;
  std::size_t at_ = 0;
  int depth_ = 0;
  std::optional<FormulaError> error_;
};

Formula Formula::parse(std::string_view text, std::optional<FormulaError>& error, int first_column) {
  Formula f;
  error = FormulaParser(text, first_column, f).run();
  // A failed parse may have emitted some steps already. Without them the formula evaluates to NaN.
  if (error) f.steps_.clear();
  return f;
}

// Runs the steps from left to right. For 2*n+1 at n = 3 the stack holds 2, then 2 3, then 6, then
// 6 1, and ends as 7.
double Formula::evaluate(int n, int length) const {
  // The stack never holds more values than the program has steps.
  double stack_space[256];
  std::vector<double> spill;
  double* stack = stack_space;
  // A step adds at most one value, so room for as many values as there are steps is enough.
  if (steps_.size() > std::size(stack_space)) {
    spill.resize(steps_.size());
    stack = spill.data();
  }
  std::size_t top = 0;
  auto unary_result = [&](double v) { stack[top - 1] = v; };
  for (const Step& s : steps_) {
    // x is the top value and so the right operand, y the left one below it. The zeros keep the
    // reads inside the stack when it holds fewer values.
    const double x = top > 0 ? stack[top - 1] : 0.0;
    const double y = top > 1 ? stack[top - 2] : 0.0;
    switch (s.op) {
      case Op::number: stack[top++] = s.value; break;
      case Op::index: stack[top++] = n; break;
      case Op::length: stack[top++] = length; break;
      // Runs from 0 to just below 1: with a length of 4, n = 3 gives 0.75.
      case Op::fraction: stack[top++] = static_cast<double>(n) / length; break;
      // Drops the right operand and overwrites the left: with two values, top becomes 1 and the
      // result lands in slot 0.
      case Op::add: stack[--top - 1] = y + x; break;
      case Op::subtract: stack[--top - 1] = y - x; break;
      case Op::multiply: stack[--top - 1] = y * x; break;
      case Op::divide: stack[--top - 1] = y / x; break;
      case Op::power: stack[--top - 1] = std::pow(y, x); break;
      case Op::negate: unary_result(-x); break;
      case Op::sin: unary_result(portable_sin(x)); break;
      case Op::cos: unary_result(portable_cos(x)); break;
      case Op::tan: unary_result(wide_tan(x)); break;
      case Op::exp: unary_result(wide_exp(x)); break;
      case Op::log: unary_result(x < 0.0 ? NAN : wide_log(x)); break;
      case Op::sqrt: unary_result(std::sqrt(x)); break;
      case Op::abs: unary_result(std::fabs(x)); break;
      // NaN fails the three comparisons and so reaches the last branch, which passes it on.
      case Op::sign: unary_result(x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : x == 0.0 ? 0.0 : NAN); break;
      case Op::floor: unary_result(std::floor(x)); break;
      case Op::step: unary_result(x >= 0.0 ? 1.0 : x < 0.0 ? 0.0 : NAN); break;
      case Op::noise: {
        // The argument has to be a whole number below 2^62 in magnitude, which keeps the
        // conversion to int64_t defined. noise(1.5) gives NaN.
        const bool whole = std::isfinite(x) && std::floor(x) == x && std::fabs(x) < 0x1.0p62;
        unary_result(whole ? gaussian_noise(static_cast<int64_t>(x), n) : NAN);
        break;
      }
    }
  }
  return top == 1 ? stack[0] : NAN;
}

// Returns either `length` finite samples or an error with no samples. Column 0 marks an error that
// belongs to no place in the text.
SampledSignal sample_formula(std::string_view text, int length, int first_column) {
  SampledSignal out;
  const Formula formula = Formula::parse(text, out.error, first_column);
  if (out.error) return out;
  if (length < 1 || length > max_samples) {
    out.error = FormulaError{0, "the length must lie in 1 .. " + std::to_string(max_samples)};
    return out;
  }
  out.samples.resize(static_cast<std::size_t>(length));
  for (int n = 0; n < length; ++n) {
    const double v = formula.evaluate(n, length);
    // The formula 1/n stops here at once, with "sample 0 is infinite".
    if (!std::isfinite(v)) {
      out.samples.clear();
      out.error = FormulaError{0, "sample " + std::to_string(n) + " is " + (std::isnan(v) ? "not a number" : "infinite")};
      return out;
    }
    out.samples[static_cast<std::size_t>(n)] = v;
  }
  return out;
}
