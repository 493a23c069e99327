#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

#include "files/coef_format.h"
#include "files/signal_format.h"
#include "files/whole_file.h"

namespace {

std::string line(const std::string& text, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// Values with signs, tiny and large magnitudes and long mantissas.
double awkward_value(std::mt19937& random) {
  const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(random);
  const int exponent = std::uniform_int_distribution<int>(-120, 120)(random);
  return mantissa * std::pow(10.0, exponent);
}

void expect_15_digits(double expected, double actual) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-14) << expected;
}

TEST(FilesFormat, SignalFileAsWritten) {
  SignalFileData data;
  data.signal_length = 4;
  for (int n = 0; n < 4; ++n) data.samples[n] = std::sin(0.02 * std::numbers::pi * n);
  data.samples[1] = -data.samples[1];
  EXPECT_EQ(format_signal_file(data),
            "4\n"
            "0.00000000000000e+00\n"
            "-6.27905195293134e-02\n"
            "1.25333233564304e-01\n"
            "1.87381314585725e-01\n");
}

TEST(FilesFormat, CoefficientFileAsWritten) {
  CoefFileData data;
  data.signal_length = 312;
  data.levels = 3;
  const std::string text = format_coef_file(data);
  EXPECT_EQ(line(text, 0), "312   3");
  EXPECT_EQ(line(text, 1), "0.00000000000000e+00   0.00000000000000e+00");
  // 2 header lines, details of 161, 83 and 44 entries, coarsest approximation 44.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 161 + 83 + 44 + 44);
  EXPECT_EQ(text.back(), '\n');
}

TEST(FilesFormat, RoundTripsKeepFifteenDigits) {
  std::mt19937 random(7);
  SignalFileData signal;
  signal.signal_length = 312;
  for (double& sample : signal.samples) sample = awkward_value(random);
  SignalFileData signal_back;
  ASSERT_TRUE(parse_signal_file(format_signal_file(signal), 6, signal_back));
  EXPECT_EQ(signal_back.signal_length, 312);
  for (int i = 0; i < 312; ++i) expect_15_digits(signal.samples[i], signal_back.samples[i]);

  CoefFileData coef;
  coef.signal_length = 100;
  coef.levels = 6;
  coef.alpha = -std::numbers::pi;
  coef.beta = 1.0 / 3.0;
  for (auto& band : coef.detail) {
    for (double& value : band) value = awkward_value(random);
  }
  for (double& value : coef.approximation) value = awkward_value(random);
  CoefFileData coef_back;
  ASSERT_TRUE(parse_coef_file(format_coef_file(coef), coef_back));
  EXPECT_EQ(coef_back.signal_length, 100);
  EXPECT_EQ(coef_back.levels, 6);
  expect_15_digits(coef.alpha, coef_back.alpha);
  expect_15_digits(coef.beta, coef_back.beta);
  for (int16_t i = 0; i < 6; ++i) {
    for (int j = 0; j < band_entries(100, i); ++j) expect_15_digits(coef.detail[i][j], coef_back.detail[i][j]);
  }
  for (int j = 0; j < band_entries(100, 5); ++j) {
    expect_15_digits(coef.approximation[j], coef_back.approximation[j]);
  }
}

TEST(FilesFormat, ReadsAnyWhiteSpaceAndDecimalForms) {
  SignalFileData data;
  ASSERT_TRUE(parse_signal_file("+8\r\n.5\t-.25e1 1. 2E+2\r\n\r\n0000.125 -0 7e-400 1e308 rest is ignored",
                                3, data));
  EXPECT_EQ(data.signal_length, 8);
  const double expected[] = {0.5, -2.5, 1.0, 200.0, 0.125, 0.0, 0.0, 1e308};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(data.samples[i], expected[i]) << i;

  CoefFileData coef;
  std::string text = "2 1\n1 2";
  for (int i = 0; i < 12; ++i) {
    text += ' ';
    text += std::to_string(i);
  }
  ASSERT_TRUE(parse_coef_file(text + " 12 13 junk", coef));
  EXPECT_EQ(coef.detail[0][5], 5.0);
  EXPECT_EQ(coef.approximation[0], 6.0);
  EXPECT_EQ(coef.approximation[5], 11.0);
}

// Values near the largest double as 15 or fewer digits print them, from this
// writer or an older one, read as the largest double; beyond half a unit of the
// last digit they are refused.
TEST(FilesFormat, ReadsPrintedLargestDoubleAsLargest) {
  const double largest = std::numeric_limits<double>::max();
  struct Case {
    const char* text;
    bool read;
    double expected;
  };
  const Case cases[] = {
      {"1.79769313486232e+308", true, largest},
      {"-1.79769313486232e+308", true, -largest},
      {"1.7976931348623157e308", true, largest},
      {"1.797693134862316e308", true, largest},
      {"179769313486232e294", true, largest},
      {"0.000179769313486232e312", true, largest},
      {"1.8e308", true, largest},
      {"1.79769313486233e+308", false, 0.0},
      {"1.7976931348623159e308", false, 0.0},
      {"1.79769313486232000e+308", false, 0.0},
      {"1.9e308", false, 0.0},
      {"1e309", false, 0.0},
      {"10e308", false, 0.0},
      {"1e99999999999999999999", false, 0.0},
  };
  for (const Case& c : cases) {
    SignalFileData data;
    const std::string text = std::string("2 0 ") + c.text;
    EXPECT_EQ(parse_signal_file(text, 1, data), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(data.samples[1], c.expected) << c.text;
    }
  }
}

struct Refused {
  const char* what;
  std::string text;
};

TEST(FilesFormat, RefusesInvalidSignalFiles) {
  const std::string four = " 1 2 3 4";
  const Refused cases[] = {
      {"empty", ""},
      {"blanks only", " \r\n\t"},
      {"no header", ".5 1 2 3"},
      {"non-numeric header", "four" + four},
      {"header with a point", "4.0" + four},
      {"header with a fraction", "4.5" + four},
      {"header glued to text", "4x" + four},
      {"N 0", "0"},
      {"N -1", "-1" + four},
      {"N 313", "313" + four},
      {"N 40000", "40000" + four},
      {"N of many digits", "99999999999999999999999" + four},
      {"a sign alone", "+ 8 1 2 3 4 5 6 7 8"},
      {"two signs on N", "+-8 1 2 3 4 5 6 7 8"},
      {"N below 2^L", "7 1 2 3 4 5 6 7"},
      {"too few values", "8 1 2 3 4 5 6 7"},
      {"a word among the values", "8 1 2 3 abc 5 6 7 8"},
      {"nan", "8 1 2 3 nan 5 6 7 8"},
      {"inf", "8 1 2 3 4 5 6 7 inf"},
      {"-infinity", "8 1 2 3 4 5 6 7 -infinity"},
      {"hexadecimal", "8 1 2 3 0x1p3 5 6 7 8"},
      {"overflow", "8 1 2 3 1e309 5 6 7 8"},
      {"comma", "8 1 2 3 4,5 6 7 8 9"},
      {"bare point", "8 1 2 3 . 5 6 7 8"},
      {"exponent without digits", "8 1 2 3 4e 5 6 7 8"},
      {"two signs", "8 1 2 3 --4 5 6 7 8"},
      {"binary garbage", std::string("8\0\x01\xff\x7f garbage", 13) + four + four},
      {"a NUL inside a value", "8 1 2 3 " + std::string("4\0", 2) + "5 6 7 8 9"},
  };
  for (const Refused& c : cases) {
    SignalFileData data;
    EXPECT_FALSE(parse_signal_file(c.text, 3, data)) << c.what;
  }
  SignalFileData data;
  EXPECT_FALSE(parse_signal_file("8 1 2 3 4 5 6 7 8", 0, data)) << "levels outside 1..6";
  EXPECT_TRUE(parse_signal_file("+0000000000000000000008 1 2 3 4 5 6 7 8", 3, data)) << "a plus and leading zeros";
  EXPECT_EQ(data.signal_length, 8);
}

TEST(FilesFormat, RefusesInvalidCoefficientFiles) {
  std::string values;  // enough for any header below
  for (int i = 0; i < 400; ++i) values += " 1.0";
  const Refused cases[] = {
      {"empty", ""},
      {"one integer", "8"},
      {"non-numeric level", "8 three" + values},
      {"N 0", "0 1" + values},
      {"N -1", "-1 1" + values},
      {"N 313", "313 1" + values},
      {"N 40000", "40000 1" + values},
      {"L 0", "8 0" + values},
      {"L 7", "312 7" + values},
      {"N below 2^L", "7 3" + values},
      {"no angles", "8 1"},
      {"one angle", "8 1 0.5"},
      {"nan angle", "8 1 nan 0" + values},
      {"inf angle", "8 1 0 inf" + values},
      // 8 samples, 1 level: 9 detail entries and 9 approximation entries.
      {"one value short", "8 1 0 0 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8"},
      {"a word in the middle", "8 1 0 0 1 2 3 4 abc 6 7 8 9 1 2 3 4 5 6 7 8 9"},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
  };
  for (const Refused& c : cases) {
    CoefFileData data;
    EXPECT_FALSE(parse_coef_file(c.text, data)) << c.what;
  }
  CoefFileData data;
  EXPECT_TRUE(parse_coef_file("8 1 0 0 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9", data))
      << "the complete form of the short cases";
}

// Every example is long enough for 6 levels, so each reads whatever L is set.
// Only the repository's own examples: a user's files beside them are no concern.
TEST(FilesFormat, ExamplesAreValidSignalFiles) {
  std::istringstream names(WAVEDEMO_EXAMPLES);
  int examples = 0;
  for (std::string name; names >> name; ++examples) {
    const std::string path = WAVEDEMO_SOURCE_DIR "/examples/" + name;
    std::string text;
    ASSERT_EQ(read_whole_file(path, text), FileStatus::done) << path;
    SignalFileData data;
    EXPECT_TRUE(parse_signal_file(text, 6, data)) << path;
  }
  EXPECT_GT(examples, 0);
}

}  // namespace
