// The lab's command language and formulas: what reads, what is refused and at
// which column, the grammar's precedence, the bound on nesting, and noise that is
// the same on every platform.
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lab/angle_text.h"
#include "lab/formula.h"
#include "lab/lab_command.h"
#include "lab/lab_form.h"
#include "lab/noise.h"
#include "program/number_text.h"

namespace {

// Parses one formula and evaluates it at a single sample: n is the sample's index, length the
// signal's, and the formula's t is their quotient, so 25 of 100 gives 0.25. The streamed
// error->message is evaluated only when the expectation fails, so a successful parse does not
// touch the empty optional.
double value_of(const char* text, int n = 0, int length = 312) {
  std::optional<FormulaError> error;
  const Formula f = Formula::parse(text, error);
  EXPECT_FALSE(error) << text << ": " << error->message;
  return f.evaluate(n, length);
}

TEST(LabFormula, PrecedenceAndNames) {
  // The rows separate readings that a wrong grammar would mix up. Power binds tighter than the
  // sign, so -2^2 is -4; it groups from the right, so 2^3^2 is 2^9 = 512 and not 64; minus and
  // division group from the left, so 1-2-3 is -4 and not 2, and 12/3/2 is 2 and not 8.
  const struct {
    const char* text;
    int n, length;
    double value;
  } cases[] = {
      {"-2^2", 0, 312, -4.0},          {"2^3^2", 0, 312, 512.0},        {"2^-1", 0, 312, 0.5},
      {"1-2-3", 0, 312, -4.0},         {"12/3/2", 0, 312, 2.0},         {"2+3*4", 0, 312, 14.0},
      {"(2+3)*4", 0, 312, 20.0},       {"--3", 0, 312, 3.0},            {"+n", 7, 312, 7.0},
      {"N", 0, 100, 100.0},            {"t", 25, 100, 0.25},            {"n*t", 10, 20, 5.0},
      {"step(0)", 0, 312, 1.0},        {"step(-1e-300)", 0, 312, 0.0},  {"sign(-0.5)", 0, 312, -1.0},
      {"sign(0)", 0, 312, 0.0},        {"floor(-1.5)", 0, 312, -2.0},   {"abs(-3)", 0, 312, 3.0},
      {"sqrt(16)", 0, 312, 4.0},       {"pi", 0, 312, std::numbers::pi}, {"e", 0, 312, std::numbers::e},
      {" 1 +\t2 ", 0, 312, 3.0},       {".5e1", 0, 312, 5.0},           {"2E-3", 0, 312, 0.002},
  };
  // The comparison is exact, with no tolerance: 2E-3 has to read as the same double the compiler
  // gives 0.002.
  for (const auto& c : cases) EXPECT_EQ(value_of(c.text, c.n, c.length), c.value) << c.text;
}

TEST(LabFormula, ErrorsNameTheirColumn) {
  const struct {
    const char* text;
    // Columns count from 1. An error found at the end of the text points one past it: "sin(t" has
    // five characters and reports 6, while its message names the open parenthesis at 4. A number
    // that is too large is placed at its first character.
    int column;
    const char* says;
  } cases[] = {
      {"", 1, "empty"},
      {"sin(t", 6, "'(' at column 4 is not closed"},
      {"2*(t+1", 7, "'(' at column 3 is not closed"},
      {"sinn(t)", 1, "unknown name 'sinn'"},
      {"1 + x", 5, "unknown name 'x'"},
      {"T", 1, "unknown name 'T'"},
      {"sin t", 5, "sin needs its argument in parentheses"},
      {"2 3", 3, "'3' cannot follow here"},
      {"2e", 2, "'e' cannot follow here"},
      {"1 +", 4, "ends where a value should follow"},
      {"*2", 1, "'*' cannot start a value"},
      {"1 + .", 5, "'.' needs a digit"},
      {"1e999", 1, "too large"},
      {"(1))", 4, "')' cannot follow here"},
      {"eval(1)", 1, "unknown name 'eval'"},
  };
  for (const auto& c : cases) {
    std::optional<FormulaError> error;
    Formula::parse(c.text, error);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->column, c.column) << c.text << ": " << error->message;
    // The expected words are searched for inside the message, so the text around them may change
    // without breaking a row.
    EXPECT_NE(error->message.find(c.says), std::string::npos) << c.text << ": " << error->message;
  }
}

// Nesting is bounded where the parser recurses; long flat formulas are not.
TEST(LabFormula, NestingIsBoundedAndLengthIsNot) {
  // Wraps "1" in depth copies of open and close; nested(2, "sin(", ")") gives sin(sin(1)). An
  // empty close ends the second loop at once, which is how the chain of minus signs is made.
  auto nested = [](int depth, const char* open, const char* close) {
    std::string s;
    for (int k = 0; k < depth; ++k) s += open;
    s += "1";
    for (int k = 0; k < depth && *close; ++k) s += close;
    return s;
  };
  std::optional<FormulaError> error;
  Formula::parse(nested(60, "(", ")"), error);
  EXPECT_FALSE(error);
  // Parentheses, signs and function calls are separate ways to nest, so each is tried at a depth
  // that would exhaust the stack if the recursion had no bound. The test leaves the bound itself
  // open: it must admit 60 levels and refuse 100000.
  Formula::parse(nested(100000, "(", ")"), error);
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("nests deeper"), std::string::npos);
  Formula::parse(nested(100000, "-", ""), error);
  ASSERT_TRUE(error);
  Formula::parse(nested(100000, "sin(", ")"), error);
  ASSERT_TRUE(error);
  // A flat sum of 40001 characters must both parse and evaluate. It goes straight to
  // Formula::parse, because the limit of 10000 characters belongs to commands and not to formulas.
  std::string sum = "1";
  for (int k = 0; k < 20000; ++k) sum += "+1";
  EXPECT_EQ(value_of(sum.c_str()), 20001.0);
}

TEST(LabFormula, SamplesThatAreNotFiniteAreRefusedWithTheirIndex) {
  // The first sample that fails is the one named. exp(n*10) is still finite at n = 70, about
  // 1e304, but e^710 at n = 71 passes the largest double, about 1.8e308. sqrt(10-n) is 0 at n = 10
  // and has a negative argument from 11 on. A seed that is not whole makes noise return NaN.
  const struct {
    const char* text;
    int length;
    const char* says;
  } cases[] = {
      {"1/(n-5)", 64, "sample 5 is infinite"},
      {"log(n-3)", 64, "sample 0 is not a number"},
      {"sqrt(10-n)", 64, "sample 11 is not a number"},
      {"exp(n*10)", 312, "sample 71 is infinite"},
      {"noise(0.5)", 8, "sample 0 is not a number"},
      {"t", 313, "the length must lie in 1 .. 312"},
  };
  for (const auto& c : cases) {
    const SampledSignal s = sample_formula(c.text, c.length);
    ASSERT_TRUE(s.error) << c.text;
    // Here the whole message is compared, unlike in the parse errors above.
    EXPECT_EQ(s.error->message, c.says) << c.text;
    // A refused formula hands back no samples at all, not even the good ones before the failing
    // index.
    EXPECT_TRUE(s.samples.empty());
  }
  // log(0) is minus infinity; the message does not tell the sign.
  EXPECT_EQ(sample_formula("log(n)", 2).error->message, "sample 0 is infinite");
}

// The noise is built from integer mixing and + - * / sqrt, so these doubles are
// the ones every platform computes; the page's test compares its own with them.
TEST(LabNoise, SameNumbersEverywhereAndGaussian) {
  // Seventeen significant digits identify a double exactly, so even a reordered addition in the
  // generator that changes one rounding fails here. The arguments are the seed and the sample's
  // index, and a negative seed is allowed.
  const double seed_one[] = {-2.6057345189022376, 1.6053982498359158, 0.20485736931375789, -1.8900284246742092};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(gaussian_noise(1, n), seed_one[n]) << n;
  EXPECT_EQ(gaussian_noise(-5, 2), -1.8205841599653558);
  // A sample does not depend on the ones asked for before it.
  EXPECT_EQ(gaussian_noise(9, 301), gaussian_noise(9, 301));
  EXPECT_NE(gaussian_noise(9, 0), gaussian_noise(10, 0));

  // The seed is fixed, so these sums come out the same on each run. For a million normal values
  // the mean strays by about 0.001 and the mean square by about 0.0014, well inside 0.005; the
  // fourth power strays by about 0.01, hence its wider 0.03.
  constexpr int count = 1000000;
  double sum = 0, squares = 0, fourth = 0;
  int within_one = 0;
  for (int n = 0; n < count; ++n) {
    const double v = gaussian_noise(1, n);
    sum += v;
    squares += v * v;
    fourth += v * v * v * v;
    within_one += std::fabs(v) < 1.0;
  }
  EXPECT_NEAR(sum / count, 0.0, 0.005);
  EXPECT_NEAR(squares / count, 1.0, 0.005);
  // The fourth moment tells a Gaussian from other distributions of mean 0 and variance 1: a
  // uniform one would give 1.8 here instead of 3.
  EXPECT_NEAR(fourth / count, 3.0, 0.03);
  EXPECT_NEAR(static_cast<double>(within_one) / count, 0.682689, 0.005);
}

TEST(LabNoise, LogFromArithmeticIsWithinAUnitOfTheLibrarys) {
  for (double x : {1e-300, 1e-20, 0.001, 0.1, 0.5, 0.70710678, 0.9999999, 1.0, 1.0000001, 1.5, 2.0, 10.0, 1e10,
                   1e300, 4.9e-324}) {
    const double mine = exact_arithmetic_log(x), library = std::log(x);
    // The allowance is relative, a little over 2^-52, so values near 1, whose logarithm is tiny,
    // must not lose digits to cancellation. At x = 1 the library gives 0 and just the 1e-300 is
    // left. The last x, 4.9e-324, is the smallest subnormal double.
    EXPECT_LE(std::fabs(mine - library), std::fabs(library) * 2.3e-16 + 1e-300) << x;
  }
  for (int k = 1; k < 2000; ++k) {
    const double x = k / 1000.0;
    // The allowance is absolute while the logarithm is below 1 in size and grows with it beyond:
    // at x = 0.001 the logarithm is about -6.9 and the allowance about 3.1e-15.
    EXPECT_NEAR(exact_arithmetic_log(x), std::log(x), 4.5e-16 * std::max(1.0, std::fabs(std::log(x)))) << x;
  }
}

TEST(LabCommand, ReadsEachCommand) {
  LabError error;
  // A command that does not read is recorded as a failure with its message, and a default
  // LabCommand stands in for it.
  auto parsed = [&](const char* text) {
    std::optional<LabCommand> c = parse_lab_command(text, error);
    EXPECT_TRUE(c) << text << ": " << error.message;
    return c.value_or(LabCommand{});
  };
  LabCommand c = parsed("wavelet d6 both");
  EXPECT_EQ(c.verb, LabVerb::wavelet);
  EXPECT_EQ(c.wavelet->name, "d6");
  EXPECT_EQ(c.sides, LabSides::both);
  EXPECT_EQ(parsed("wavelet haar reconstruction").sides, LabSides::reconstruction);
  // Both sides unless one is named: a decomposition and a rebuild with one wavelet.
  EXPECT_EQ(parsed("wavelet d6").sides, LabSides::both);

  c = parsed("angles 1.36 -.78");
  EXPECT_EQ(c.verb, LabVerb::angles);
  EXPECT_EQ(c.alpha, 1.36);
  EXPECT_EQ(c.beta, -0.78);
  // Angles with no side named go to the current side, whereas a wavelet with none named goes to
  // both.
  EXPECT_EQ(c.sides, LabSides::current);
  // The range includes both its ends, and 3.141592653589793 reads as exactly the double nearest
  // pi.
  c = parsed("angles -3.141592653589793 3.141592653589793 reconstruction");
  EXPECT_EQ(c.alpha, -std::numbers::pi);
  EXPECT_EQ(c.beta, std::numbers::pi);
  EXPECT_EQ(c.sides, LabSides::reconstruction);
  EXPECT_EQ(parsed("angles 0 -0 both").sides, LabSides::both);

  EXPECT_EQ(parsed("map smoothness").property, FamilyProperty::smoothness);
  EXPECT_EQ(parsed("map stopband").property, FamilyProperty::stopband);
  c = parsed("map moments");
  EXPECT_EQ(c.verb, LabVerb::map);
  EXPECT_EQ(c.property, FamilyProperty::moments);
  c = parsed("samples 0.5,-1,.25,2e-3 to D.TXT");
  EXPECT_EQ(c.verb, LabVerb::samples);
  EXPECT_EQ(c.samples, (std::vector<double>{0.5, -1.0, 0.25, 0.002}));
  EXPECT_EQ(c.file, "D.TXT");
  EXPECT_EQ(parsed("samples 1,2").file, "DRAWN.TXT");
  // An alias is resolved while reading: the command holds the wavelet's own name, c6, whichever
  // name was typed.
  EXPECT_EQ(parsed("wavelet coif1").wavelet->name, "c6");

  c = parsed("threshold soft universal finest 2 to t2.txt");
  EXPECT_EQ(c.mode, ThresholdMode::soft);
  EXPECT_TRUE(c.universal);
  EXPECT_EQ(c.finest, 2);
  // File names are put in upper case when read.
  EXPECT_EQ(c.file, "T2.TXT");
  c = parsed("threshold hard .05");
  EXPECT_EQ(c.value, 0.05);
  // Zero stands for no finest clause, which thresholds all levels.
  EXPECT_EQ(c.finest, 0);
  EXPECT_EQ(c.file, "THRESH.TXT");

  c = parsed("signal sin(2*pi*4*t) + 0.1*noise(3) 256 to S.TXT");
  EXPECT_EQ(c.formula, "sin(2*pi*4*t) + 0.1*noise(3)");
  EXPECT_EQ(c.length, 256);
  EXPECT_EQ(c.file, "S.TXT");
  // The formula starts after the seven characters of "signal ". This column lets an error inside
  // the formula be placed in the whole command.
  EXPECT_EQ(c.formula_column, 8);
  // A last number that belongs to the formula stays in it.
  c = parsed("signal n + 2");
  // Taking the 2 as a length would leave "n +", which is no formula. In "n 2" below, the n is
  // complete by itself, so there the 2 is the length.
  EXPECT_EQ(c.formula, "n + 2");
  EXPECT_EQ(c.length, 312);
  EXPECT_EQ(parsed("signal n 2").length, 2);

  EXPECT_TRUE(parsed("scale common").common_scale);
  EXPECT_FALSE(parsed("  scale   own ").common_scale);
  // What lab_command_text writes reads back the same, a default side left out.
  for (const char* text : {"wavelet haar", "wavelet c6 decomposition", "threshold hard 0.25 finest 3 to A.TXT",
                           "signal t*t 64 to B.TXT", "samples 0.5,-1,0.25", "scale common", "angles 0.3 -0.7",
                           "angles -3.141592653589793 1e-20 both", "angles 1.3598037324418142 0 reconstruction",
                           "map stopband", "map moments", "map smoothness"})
    EXPECT_EQ(lab_command_text(parsed(text)), text);
  // "both" is dropped for a wavelet, where it is the default, but kept for angles in the list
  // above, where the default is the current side.
  EXPECT_EQ(lab_command_text(parsed("wavelet haar both")), "wavelet haar");
}

TEST(LabCommand, ErrorsNameTheirColumn) {
  const struct {
    const char* text;
    // Column 0 means the error has no single place, as when a word is missing. Otherwise the
    // column counts from 1 in the whole command, also for errors in a formula: in "signal  2 * q
    // 64" the formula starts at 9 and q is its fifth character, giving 13.
    int column;
    const char* says;
  } cases[] = {
      {"", 0, "no command: wavelet, angles, threshold, signal, samples, scale or map"},
      {"wavlet d4", 1, "unknown command 'wavlet'"},
      {"wavelet", 0, "needs a name: haar, d4, d6, c6"},
      {"wavelet db7", 9, "unknown wavelet 'db7'"},
      {"wavelet d4 both sides", 17, "nothing may follow 'both'"},
      {"wavelet d4 all", 12, "only both, decomposition or reconstruction"},
      {"samples 1,x,3", 11, "'x' is not a number"},
      {"samples 1,,3", 11, "'' is not a number"},
      {"samples 1, 2", 12, "in one word"},
      {"threshold medium 1", 11, "hard or soft"},
      {"threshold soft", 0, "hard or soft, then a value"},
      {"threshold soft -1", 16, "a number of at least 0"},
      {"threshold soft 1x", 16, "a number of at least 0"},
      {"threshold soft 1 finest 7", 25, "1 to 6"},
      {"threshold soft 1 finest", 18, "1 to 6"},
      {"threshold soft 1 all", 18, "'all' is not part of threshold"},
      {"threshold soft 1 to ABCDEFGHIJKLMNO", 21, "at most 14"},
      {"threshold soft 1 to A*B", 21, "letters, digits"},
      // Someone else's file stays in the folder the program reads from.
      {"signal t to ../UP7.TXT", 13, "may not hold a path"},
      {"samples 1,2 to /TMP/X.TXT", 16, "may not hold a path"},
      {"threshold soft 1 to ..", 21, "may not be . or .."},
      {"signal", 0, "needs a formula"},
      {"signal sin(2*pi*t", 18, "the '(' at column 11 is not closed"},
      {"signal  2 * q 64", 13, "unknown name 'q'"},
      {"signal t 400", 10, "1 to 312"},
      {"signal t 0", 10, "1 to 312"},
      {"scale big", 7, "common or own"},
      {"scale", 0, "common or own"},
      {"angles", 0, "needs ALPHA and BETA"},
      {"angles 1", 0, "needs ALPHA and BETA"},
      // Angles the fields could not take: no number, none finite, outside -pi .. pi.
      {"angles x 1", 8, "'x' is not a finite number: ALPHA is an angle in -pi .. pi"},
      {"angles 1 nan", 10, "'nan' is not a finite number: BETA"},
      {"angles 1e999 0", 8, "'1e999' is not a finite number"},
      {"angles 0 -1e400", 10, "'-1e400' is not a finite number"},
      {"angles 1 1.5.", 10, "not a finite number"},
      {"angles 3.1416 0", 8, "'3.1416' lies outside -pi .. pi, where ALPHA is taken"},
      {"angles 0 -4", 10, "outside -pi .. pi, where BETA"},
      {"angles 1 1 all", 12, "after the angles only both, decomposition or reconstruction"},
      {"angles 1 1 both x", 17, "nothing may follow 'both'"},
      {"map", 0, "smoothness, stopband or moments"},
      {"map colour", 5, "smoothness, stopband or moments"},
      {"map moments stopband", 5, "smoothness, stopband or moments"},
  };
  for (const auto& c : cases) {
    LabError error;
    EXPECT_FALSE(parse_lab_command(c.text, error)) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text << ": " << error.message;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << c.text << ": " << error.message;
  }
}

// Every surface bounds a command, a link's included: 312 samples written in full
// fit, a character more than the limit is refused before it is read.
TEST(LabCommand, LengthIsBounded) {
  const std::vector<double> longest(312, -1.2345678901234567e-100);
  // At 24 characters a value, 312 values and 311 commas make 7799; the verb and the longest file
  // name allowed, 14 characters, bring that to 7825.
  const std::string samples = lab_samples_form(longest) + " to ABCDEFGHIJ.TXT";
  ASSERT_LT(samples.size(), lab_command_longest);
  LabError error;
  EXPECT_TRUE(parse_lab_command(samples, error)) << error.message;
  // "signal t" has 8 characters, so the padding makes the command exactly one longer than the
  // limit. Trailing spaces are otherwise accepted, which leaves the length as the sole reason to
  // refuse it.
  const std::string over = "signal t" + std::string(lab_command_longest - 8 + 1, ' ');
  EXPECT_FALSE(parse_lab_command(over, error));
  EXPECT_EQ(error.column, 0);
  EXPECT_NE(error.message.find("at most 10000 characters"), std::string::npos) << error.message;
}

// The text fits the field, reads back inside -pi .. pi, and is as near as 15
// characters allow.
TEST(LabAngleText, FitsTheFieldAndStaysInRange) {
  // The zero before the point is dropped to win a digit. Rounding gives way to the range at its
  // ends: pi to 13 decimals would round up to 3.1415926535898, which lies outside, so the text
  // stops at 3.1415926535897; -pi loses one more digit to its sign.
  const struct {
    double angle;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.0, "1"},
      {-0.25, "-.25"},
      {std::numbers::pi / 3, "1.0471975511966"},
      {1.3598037324418142, "1.3598037324418"},
      {-0.7821063847444014, "-.7821063847444"},
      {std::numbers::pi, "3.1415926535897"},
      {-std::numbers::pi, "-3.141592653589"},
      {1e-20, "1e-20"},
  };
  for (const auto& c : cases) {
    const std::string text = angle_text(c.angle);
    EXPECT_EQ(text, c.text) << c.angle;
    EXPECT_LE(text.size(), 15u);
    // The check uses the value read back from the text, since rounding in the text is what could
    // carry an angle past pi.
    const double back = read_decimal(text.c_str());
    EXPECT_LE(std::fabs(back), std::numbers::pi) << text;
  }
}

}  // namespace

// The page's forms make commands the lab reads back, their defaults left out.
TEST(LabForm, CommandsOfThePagesControls) {
  const LabFormDefaults& d = lab_form_defaults();
  const double drawn[] = {0.1234, -1, 0.00001};
  const struct {
    // A default is left out however it is given: the length 312 and an empty length both vanish
    // from the signal command, as does a finest of 0. With universal set, the value passed beside
    // it is not written.
    std::string made, expected;
  } cases[] = {
      {lab_threshold_form(d.modes[0].word, d.value, d.universal, 0), "threshold soft universal"},
      {lab_threshold_form("hard", "0.05", false, 2), "threshold hard 0.05 finest 2"},
      {lab_signal_form(d.formula, std::to_string(d.length)), "signal " + std::string(d.formula)},
      {lab_signal_form("t*t", "64"), "signal t*t 64"},
      {lab_signal_form("t*t", ""), "signal t*t"},
      {lab_samples_form(drawn), "samples 0.1234,-1,1e-05"},
      {lab_wavelet_form("d4", "reconstruction"), "wavelet d4 reconstruction"},
      {lab_scale_form(d.scales[1].word), "scale common"},
      {lab_map_form(d.maps[0].word), "map smoothness"},
      {lab_map_form(d.maps[2].word), "map moments"},
      {lab_angles_form(1.3598037324418142, -0.25, ""), "angles 1.3598037324418142 -0.25"},
      {lab_angles_form(std::numbers::pi, 0, "reconstruction"), "angles 3.141592653589793 0 reconstruction"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.made, c.expected);
    LabError error;
    const std::optional<LabCommand> read = parse_lab_command(c.made, error);
    ASSERT_TRUE(read) << c.made << ": " << error.message;
    // Form, parser and writer must agree on one spelling: the command a form makes is read and
    // written out again unchanged.
    EXPECT_EQ(lab_command_text(*read), c.expected);
  }
  // The field takes plain digits from 2 to 312. Signs, spaces and exponents are refused, and so is
  // a number too large for a 32-bit int. Below, empty text is taken as the default length, and
  // leading zeros do no harm.
  for (const char* refused : {"-1", "1", "313", "1e2", "12a", " 64", "99999999999"})
    EXPECT_TRUE(lab_length_problem(refused)) << refused;
  for (const char* taken : {"", "2", "64", "312", "0064"}) EXPECT_FALSE(lab_length_problem(taken)) << taken;
  LabError error;
  ASSERT_TRUE(parse_lab_command(lab_samples_form(drawn), error));
  // The doubles survive the trip through text exactly, including 0.00001, which is written as
  // 1e-05.
  EXPECT_EQ(parse_lab_command(lab_samples_form(drawn), error)->samples, std::vector<double>(drawn, drawn + 3));
  // The name the form holds has to match the one the parser fills in when a samples command names
  // no file.
  EXPECT_EQ(d.drawn_file, "DRAWN.TXT");
}
