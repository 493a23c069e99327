// Unlikely text typed for A, B, L and P: each gives the refusal or the value the
// rules give, never a NaN or an infinite angle, and leaves the state sound.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "program/program.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "program_support.h"
#include "state/app_state.h"
#include "state_invariants.h"

namespace {

class BadInput : public ::testing::Test {
 protected:
  AppState app;
  void SetUp() override {
    start_program(app);
    handle_key(app, key_f1);
  }

  // Types `text` into the field that `command` opens; returns the beeps heard.
  int enter(char command, const std::string& text) {
    // The text is queued first because the command's editor reads its keys while handle_key is
    // still running.
    type(text);
    headless_clear_log();
    handle_key(app, *key_for_char(command));
    EXPECT_EQ(headless_queued(), 0u) << text;
    EXPECT_EQ(check_invariants(app), "") << text;
    return beeps();
  }
};

struct AngleCase {
  const char* text;
  std::optional<double> stored;  // nullopt: the angle stays as it was
  int beeps;
};

TEST_F(BadInput, AnglesGiveTheirValueOrNothing) {
  // No case stores 0.7, so an angle left alone cannot be mistaken for one that was set.
  const double before = 0.7;
  // Beeps for refused characters and for a refused value add up: twenty 9s give five for the
  // characters past 15 and one for the value. Text without a leading number reads as 0, but an
  // empty entry leaves the angle alone. Literals such as "\xE9" "1" are split because the hex
  // escape would take the 1 as a further digit.
  const AngleCase cases[] = {
      {"-", 0.0, 0},        {"+", 0.0, 0},           {".", 0.0, 0},          {"-.", 0.0, 0},
      {"E5", 0.0, 0},       {"1E", 1.0, 0},          {"1E+", 1.0, 0},        {" 2", 2.0, 0},
      {"1 2", 1.0, 0},      {"-0", -0.0, 0},         {"1E-999", 0.0, 0},     {"1E308", std::nullopt, 1},
      {"-1E999", std::nullopt, 1},                   {"9E99999999999", std::nullopt, 1},
      {"0X1P1", 0.0, 0},    {"0x10", 0.0, 0},        {"INF", 0.0, 0},        {"-NAN", 0.0, 0},
      {"3.1415926535898", std::nullopt, 1},          {"-3.141592653590", std::nullopt, 1},
      // A 16th character does not fit and beeps; the 15 that fit are read.
      {"99999999999999999999", std::nullopt, 6},     {"0.0000000000000000001", 0.0, 6},
      {"\xE9" "1", 1.0, 1}, {"\xFF\x80", std::nullopt, 2},                   {"\t1.5", 1.5, 1},
      {"\b", std::nullopt, 1},                       {"12\b\b\b-1", -1.0, 1},
  };
  for (const char which : {'A', 'B'}) {
    for (const AngleCase& c : cases) {
      SCOPED_TRACE(std::string(1, which) + " typed as \"" + c.text + "\"");
      SetUp();
      double& angle = which == 'A' ? app.decomposition.alpha : app.decomposition.beta;
      angle = before;
      // The angle was written directly, so the filters are rebuilt to match it before the command
      // runs.
      redesign_side(app, app.decomposition);
      EXPECT_EQ(enter(which, c.text), c.beeps);
      EXPECT_TRUE(std::isfinite(angle));
      EXPECT_EQ(angle, c.stored.value_or(before));
      // -0.0 compares equal to 0.0, so the sign needs its own check: "-0" keeps its minus while
      // "-" gives plain zero.
      EXPECT_EQ(std::signbit(angle), std::signbit(c.stored.value_or(before)));
    }
  }
}

struct CountCase {
  const char* text;
  int16_t stored;  // 0: unchanged
  int beeps;
};

TEST_F(BadInput, LevelsGiveTheirCountOrABeep) {
  // Unlike an empty angle, an empty count is refused with a beep, so "\b" beeps once for the
  // backspace and once for the entry. The field holds one character, so "12" stores 1 and beeps
  // for the 2.
  const CountCase cases[] = {
      {"+", 0, 1},  {" ", 0, 1},   {".", 0, 1},   {"\xE9", 0, 2}, {"\xE9" "4", 4, 1},
      {"12", 1, 1}, {"\t5", 5, 1}, {"5\b", 0, 1}, {"\b", 0, 2},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(std::string("L typed as \"") + c.text + "\"");
    SetUp();
    EXPECT_EQ(enter('L', c.text), c.beeps);
    EXPECT_EQ(app.levels, c.stored != 0 ? c.stored : 3);
  }
}

TEST_F(BadInput, PruneDepthsGiveTheirCountOrNothing) {
  // A refused depth adds no beep of its own, so "\b" beeps once here and twice for L.
  const CountCase cases[] = {
      {"+", 0, 0}, {" ", 0, 0}, {".", 0, 0}, {"\xE9", 0, 1}, {"12", 1, 1}, {"\t2", 2, 1}, {"\b", 0, 1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(std::string("P typed as \"") + c.text + "\"");
    SetUp();
    // E, T and C come first so that the reconstruction pyramid holds nonzero details before P is
    // tried.
    handle_key(app, *key_for_char('E'));
    handle_key(app, *key_for_char('T'));
    handle_key(app, *key_for_char('C'));
    EXPECT_EQ(enter('P', c.text), c.beeps);
    const Pyramid& pyramid = app.reconstruction.pyramid;
    for (int16_t i = 0; i < app.levels; ++i) {
      // A depth of 2 clears bands 0 and 1 and leaves band 2; with 0, for unchanged, no band may be
      // cleared.
      EXPECT_EQ(pyramid.bands[i].detail[1] == 0.0, i < c.stored) << "level " << i;
    }
  }
}

}  // namespace
