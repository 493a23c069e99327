/*
 * Pins down how typed text becomes a number: both readers use as much of the start of the text as
 * forms a number and ignore the rest. Text without a number gives 0, so the result alone cannot
 * tell "X" from "0".
 */
#include "program/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct DecimalCase {
  const char* text;
  double value;
};

TEST(NumberText, ReadsTheLongestDecimalPrefix) {
  const DecimalCase cases[] = {
      {"", 0.0},
      {"X", 0.0},
      {"-", 0.0},
      {"+.", 0.0},
      {"2.5XYZ", 2.5},
      {"1E-3", 0.001},
      {"1E", 1.0},
      {"1E+", 1.0},
      {"-.5", -0.5},
      {"5.", 5.0},
      {"  -2", -2.0},
      {"3.1416", 3.1416},
      {"3.141592653589793", std::numbers::pi},
      {"-3.14159265358979", -3.14159265358979},
      {"123456789012345", 123456789012345.0},
  };
  // Compared exactly, without a tolerance: the reader must return the same double as the compiler
  // does for the literal.
  for (const DecimalCase& c : cases) EXPECT_EQ(read_decimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, OnlyDecimalFormsAreNumbers) {
  // The C conversion would take these; typed values never become NaN, infinity or hex.
  for (const char* text : {"NAN", "INF", "INFINITY", "-NAN", "\xC3\xA9"})
    EXPECT_EQ(read_decimal(text), 0.0) << text;
  EXPECT_EQ(read_decimal("0X1P3"), 0.0);
  EXPECT_EQ(read_decimal("1.5X1P3"), 1.5);
}

TEST(NumberText, ExponentOverflowIsInfiniteSoRangeChecksRefuseIt) {
  EXPECT_TRUE(std::isinf(read_decimal("1E999")));
  EXPECT_EQ(read_decimal("1E-999"), 0.0);
}

TEST(NumberText, ReadsIntegers) {
  // Values beyond the range stop at 32767 or -32767, so even "-32768" becomes -32767. A fraction
  // is cut off, not rounded, and leading zeros do not count towards overflow.
  const struct {
    const char* text;
    int16_t value;
  } cases[] = {{"3", 3}, {"0", 0}, {"X", 0}, {"-", 0}, {"", 0}, {"+7", 7}, {"-4", -4},
               {" 6", 6}, {"2.9", 2}, {"99999999", 32767}, {"32767", 32767}, {"-32768", -32767},
               {"00000000000000000000005", 5}, {"-99999999999999999999999", -32767}};
  for (const auto& c : cases) EXPECT_EQ(read_integer(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
