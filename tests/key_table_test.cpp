/*
 * Feeds keys to handle_key on a fresh AppState and a headless VGA display, then judges the result
 * by the state fields and by the log of drawing and beeps. An entry field takes its keys from a
 * queue while the command that opened it is still running, so a test queues the text first and
 * presses the command key afterwards. The log accumulates, so it is cleared just before the key
 * under examination. The last two tests do without the fixture and run program_main from start to
 * exit.
 */
#include "program/key_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "program/program.h"
#include "display/levels_view.h"
#include "display/screen_setup.h"
#include "engine/wavelet.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "program_support.h"
#include "state/app_state.h"
#include "table/coefficient_table.h"

namespace {

class Program : public ::testing::Test {
 protected:
  AppState app;
  // Also called within a test, for a fresh record each case.
  void SetUp() override {
    // The reset has to come before graphics_setup, which works on app.layout; a later assignment
    // would wipe it.
    app = AppState{};
    headless_install(adapter_vga);
    ASSERT_EQ(graphics_setup(app.layout), 0);
    init_state(app);
    draw_levels(app);
    app.quit_requested = false;
    headless_clear_log();
  }

  void press(uint16_t key) { handle_key(app, key); }
  void press(char c) { handle_key(app, *key_for_char(c)); }
  // The program starts on help page 1, where A, B, C, E, L and P are refused. One F1 leads to the
  // parameter page, which tests of those commands need first.
  void show_parameters() {
    press(key_f1);
    headless_clear_log();
  }
  std::string log_after(uint16_t key) {
    headless_clear_log();
    press(key);
    return without_notes(headless_log());
  }
};

// Refused is a known key that the present mode does not take, answered by one beep; unknown is a
// key without a command, answered by a double beep.
enum class Outcome { acts, refused, unknown };

const char* name(Outcome o) {
  return o == Outcome::acts ? "acts" : o == Outcome::refused ? "refused" : "unknown";
}

// Presses one key in the present mode and says what came of it. Commands that open
// an entry field get Esc, which cancels every entry without changing anything
// (L's cancelled entry beeps, but it drew the prompt first).
Outcome outcome_of(AppState& app, uint16_t key) {
  headless_queue_key(key_esc);
  headless_clear_log();
  app.quit_requested = false;
  const int16_t top_before = app.top_level;
  handle_key(app, key);
  const std::string log = without_notes(headless_log());
  // Entry fields that were not opened leave the Esc queued.
  while (headless_queued() > 0) bioskey(0);
  // The whole log has to match, so a command that drew something and then beeped still counts as
  // acting.
  if (log == one_beep || log == double_beep) {
    // Every refusal says why, in one note before its beeps.
    EXPECT_EQ(count_log_lines("note "), 1) << key_name(key) << ": " << headless_log();
    EXPECT_TRUE(headless_log().starts_with("note ")) << key_name(key) << ": " << headless_log();
    return log == one_beep ? Outcome::refused : Outcome::unknown;
  }
  // A scroll that brings an empty band into view draws no text.
  EXPECT_TRUE(app.quit_requested || app.top_level != top_before || log.find("text ") != std::string::npos ||
              log.find("clear") != std::string::npos)
      << key_name(key) << ": " << log;
  return Outcome::acts;
}

// One row of the key table. The two strings divide the same 19 keys between them, so a key that
// gains or loses its command in a mode moves from one string to the other.
struct ModeCase {
  const char* mode;
  void (*enter)(AppState&);
  const char* acting;   // keys that act: letters, and F for F1, U/D for PgUp/PgDn, ^/_ for Up/Down
  const char* refused;  // known keys refused with one beep
};

// F, U and D are taken for F1, PgUp and PgDn. The letter D itself is therefore pressed separately,
// among the keys without a command.
uint16_t key_of(char c) {
  switch (c) {
    case 'F': return key_f1;
    case 'U': return key_pgup;
    case 'D': return key_pgdn;
    case '^': return key_up;
    case '_': return key_down;
    case '!': return key_esc;
    default: return *key_for_char(c);
  }
}

void help_page_1(AppState&) {}
void help_page_2(AppState& app) { app.help_page = 2; }
void parameters_decomposition(AppState& app) { app.help_page = 0; }
void parameters_reconstruction(AppState& app) { app.help_page = 0; app.side = Side::reconstruction; }
// One step down from 0 leaves room both ways, as the view runs from 0 to 3, so PgUp and PgDn both
// act.
void scrolled(AppState& app) {
  app.help_page = 0;
  handle_key(app, key_pgdn);
}
// Down moves off the top of the table, so that Up and PgUp act as well as Down and PgDn.
void table_open_mid(AppState& app) {
  app.help_page = 0;
  handle_key(app, *key_for_char('V'));
  handle_key(app, key_down);
}

TEST_F(Program, KeyTableByMode) {
  const ModeCase modes[] = {
      {"help page 1", help_page_1, "FMTD", "ABCEILOPRVWZU^_"},
      {"help page 2", help_page_2, "FMTD", "ABCEILOPRVWZU^_"},
      {"parameters, decomposition", parameters_decomposition, "ABCEILTVWZFD", "MOPRU^_"},
      {"parameters, reconstruction", parameters_reconstruction, "ABCELOPRTVZFD", "IMWU^_"},
      {"scrolled", scrolled, "CETVZUD", "ABFILMOPRW^_"},
      {"table open", table_open_mid, "UD^_", "ABCEILMOPRTVWZF"},
  };
  for (const ModeCase& mode : modes) {
    for (const char* keys : {mode.acting, mode.refused}) {
      // The strings are told apart by address, not by content, so a row must not use the same
      // literal for both.
      const Outcome expected = keys == mode.acting ? Outcome::acts : Outcome::refused;
      for (const char* k = keys; *k != '\0'; ++k) {
        for (const bool lower : {false, true}) {
          // Only letters that stand for themselves are also tried in lower case; f, u and d would
          // be other keys.
          if (lower && !(*k >= 'A' && *k <= 'Z' && *k != 'F' && *k != 'U' && *k != 'D')) continue;
          SetUp();
          mode.enter(app);
          const char c = lower ? static_cast<char>(*k + 32) : *k;
          const Outcome got = outcome_of(app, key_of(c));
          EXPECT_EQ(got, expected) << mode.mode << ": key " << c << " " << name(got);
        }
      }
    }
    const uint16_t without_command[] = {
        *key_for_char('D'), *key_for_char('q'), *key_for_char('X'), *key_for_char('5'),
        key_enter,          key_left,           key_right,          key_tab,
        key_space,          key_backspace,      key_ctrl('E'),      key_alt('E'),
        key_home,           0x00E9};
    for (const uint16_t key : without_command) {
      SetUp();
      mode.enter(app);
      EXPECT_EQ(outcome_of(app, key), Outcome::unknown) << mode.mode << ": " << key_name(key);
    }
  }
}

TEST_F(Program, ModeTransitions) {
  press('M');
  EXPECT_EQ(app.help_page, 2);
  press('m');
  EXPECT_EQ(app.help_page, 1);
  press(key_f1);
  EXPECT_EQ(app.help_page, 0);
  press('T');
  EXPECT_EQ(app.side, Side::reconstruction);
  EXPECT_EQ(app.help_page, 0);
  press('V');
  EXPECT_TRUE(app.table_active);
  // Esc closes an open table without asking to quit. With no table open it ends the program, as
  // the last press shows.
  press(key_esc);
  EXPECT_FALSE(app.table_active);
  EXPECT_FALSE(app.quit_requested);
  press(key_f1);
  EXPECT_EQ(app.help_page, 1);
  press(key_esc);
  EXPECT_TRUE(app.quit_requested);
}

TEST_F(Program, ScrollingCountsAgainstLevels) {
  for (int16_t expected = 1; expected <= 3; ++expected) {
    EXPECT_EQ(log_after(key_pgdn).find("beep"), std::string::npos);
    EXPECT_EQ(app.top_level, expected);
  }
  EXPECT_EQ(log_after(key_pgdn), one_beep);
  EXPECT_EQ(app.top_level, 3);
  for (int16_t expected = 2; expected >= 0; --expected) {
    press(key_pgup);
    EXPECT_EQ(app.top_level, expected);
  }
  EXPECT_EQ(log_after(key_pgup), one_beep);
  press(key_esc);
  EXPECT_TRUE(app.quit_requested);
}

TEST_F(Program, TypicalRunReproducesTheInput) {
  press(key_f1);
  headless_clear_log();
  press('E');
  EXPECT_EQ(app.signal_mse, 1.0);
  const std::string row6 = std::to_string(app.layout.panel_row[6]);
  EXPECT_NE(headless_log().find("text 504 " + row6 + " stroked \"1\""), std::string::npos);
  // T goes to the reconstruction side, C copies the coefficients across, and the next E rebuilds
  // the signal from them. Only rounding is left of the error, hence a bound instead of 0.
  press('T');
  press('C');
  headless_clear_log();
  press('E');
  EXPECT_LE(app.signal_mse, 1e-28);
  EXPECT_NE(headless_log().find("text 424 " + row6 + " stroked \"SIGNAL MSE:\""), std::string::npos);
}

TEST_F(Program, CopyFromAnEmptySideGivesSilence) {
  show_parameters();
  press('T');
  press('C');
  press('E');
  EXPECT_EQ(app.signal_mse, 1.0);
  for (double v : app.reconstruction.signal) EXPECT_EQ(v, 0.0);
}

TEST_F(Program, AnglesTypedIntoThePanel) {
  show_parameters();
  const struct {
    const char* text;
    uint16_t end;
    // The angle held afterwards. Each case starts from 0.7, so that value marks an entry that was
    // refused, cancelled or empty. Text with no number in front, such as X, is accepted as 0, and
    // 2.5XYZ as 2.5.
    double alpha;
    // An angle beyond pi in either direction gives one. A full field beeps for each further
    // character: 3.141592653589793 has 17, so the last two beep and the first 15 are read.
    int beeps;
  } cases[] = {
      {"0.5", key_enter, 0.5, 0},
      {"X", key_enter, 0.0, 0},
      {"2.5XYZ", key_enter, 2.5, 0},
      {"1e-3", key_enter, 0.001, 0},
      {"3.1416", key_enter, 0.7, 1},
      {"-3.1416", key_enter, 0.7, 1},
      {"1E999", key_enter, 0.7, 1},
      {"3.1415926535897", key_enter, 3.1415926535897, 0},
      {"-3.141592653589", key_enter, -3.141592653589, 0},
      {"3.141592653589793", key_enter, 3.1415926535897, 2},  // the field holds 15 characters
      {"", key_enter, 0.7, 0},
      {"0.1", key_esc, 0.7, 0},
      {"NAN", key_enter, 0.0, 0},
  };
  for (const auto& c : cases) {
    app.decomposition.alpha = 0.7;
    // The wavelet must follow the restored angle, or an entry that changes nothing would be
    // compared with coefficients left by the previous case.
    redesign_side(app, app.decomposition);
    type(c.text, c.end);
    headless_clear_log();
    press('A');
    EXPECT_EQ(app.decomposition.alpha, c.alpha) << c.text;
    EXPECT_EQ(beeps(), c.beeps) << c.text;
    double expected[6];
    design_wavelet(app.decomposition.alpha, app.decomposition.beta, expected);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(app.decomposition.wavelet[i], expected[i]) << c.text;
    EXPECT_EQ(app.reconstruction.alpha, 0.0);
    EXPECT_EQ(app.reconstruction.filter_length, 2);
  }
}

TEST_F(Program, BetaIsTypedOnItsOwnRowOfTheCurrentSide) {
  show_parameters();
  press('T');
  type("0.7");
  headless_clear_log();
  press('b');
  EXPECT_EQ(app.reconstruction.beta, 0.7);
  EXPECT_EQ(app.decomposition.beta, 0.0);
  EXPECT_EQ(app.reconstruction.filter_length, 6);
  const std::string row5 = std::to_string(app.layout.panel_row[5]);
  EXPECT_NE(headless_log().find("text 368 " + row5 + " stroked \"0\""), std::string::npos);
}

TEST_F(Program, LevelsTypedIntoThePanel) {
  show_parameters();
  press('E');
  type("4");
  // A new level count discards the coefficients that E computed. The details must be zero up to
  // five entries past each level's count.
  press('L');
  EXPECT_EQ(app.levels, 4);
  for (int16_t i = 0; i < 4; ++i)
    for (int16_t j = 0; j < level_count(312, i) + 5; ++j)
      ASSERT_EQ(app.decomposition.pyramid.bands[i].detail[j], 0.0);

  // Unlike an angle, a level count that is empty or unreadable is refused with a beep. 7 is the
  // first count past the largest, 6.
  for (const char* text : {"0", "7", "9", "X", "", "-"}) {
    type(text);
    headless_clear_log();
    press('L');
    EXPECT_EQ(app.levels, 4) << text;
    EXPECT_EQ(beeps(), 1) << text;
  }
  // Esc beeps here, whereas a cancelled angle entry is silent.
  type("2", key_esc);
  headless_clear_log();
  press('L');
  EXPECT_EQ(app.levels, 4);
  EXPECT_EQ(beeps(), 1);

  // Typing the count already in force is not refused, yet it clears the coefficients all the same.
  press('E');
  type("4");
  headless_clear_log();
  press('L');
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(app.decomposition.pyramid.bands[0].approximation[0], 0.0);
  EXPECT_EQ(app.decomposition.pyramid.bands[0].approximation[10], 0.0);
}

TEST_F(Program, LevelsTheSignalIsTooShortForAreRefused) {
  show_parameters();
  // The pyramids are replaced to suit 40 samples, so that they agree with the length set next.
  // Five levels need 2^5 = 32 samples and are taken; six need 2^6 = 64 and are refused.
  replace_pyramids(app, 40, 3);
  app.signal_length = 40;
  type("6");
  headless_clear_log();
  press('L');
  EXPECT_EQ(app.levels, 3);
  EXPECT_EQ(beeps(), 1);
  type("5");
  press('L');
  EXPECT_EQ(app.levels, 5);
}

TEST_F(Program, PruneZeroesTheFinestDetails) {
  show_parameters();
  press('E');
  press('T');
  press('C');
  const Pyramid& rec = app.reconstruction.pyramid;
  const double coarse = rec.bands[2].approximation[3];
  ASSERT_NE(coarse, 0.0);
  // Unlike L, P ignores a count it cannot use without a beep; 4 is one more than the levels held.
  for (const char* text : {"0", "4", "", "X"}) {
    type(text);
    headless_clear_log();
    press('P');
    EXPECT_EQ(beeps(), 0) << text;
    EXPECT_NE(rec.bands[0].detail[1], 0.0) << text;
  }
  type("1", key_esc);
  press('P');
  EXPECT_NE(rec.bands[0].detail[1], 0.0);

  type("1");
  headless_clear_log();
  press('P');
  EXPECT_NE(headless_log().find("\"ZERO DETAIL IN TOP   LEVELS\""), std::string::npos);
  EXPECT_EQ(rec.bands[0].detail[1], 0.0);
  EXPECT_NE(rec.bands[1].detail[1], 0.0);

  type("3");
  press('P');
  for (int16_t i = 0; i < 3; ++i)
    for (int16_t j = 0; j < level_count(312, i) + 5; ++j) ASSERT_EQ(rec.bands[i].detail[j], 0.0);
  EXPECT_EQ(rec.bands[2].approximation[3], coarse);
}

TEST(ProgramEntry, RunsUntilEscAndEndsWithStatusZero) {
  headless_install(adapter_cga);
  headless_queue_key(key_f1);
  headless_queue_text("E");
  // program_main runs until Esc asks it to quit, so the queued keys have to end with one.
  headless_queue_key(key_esc);
  EXPECT_EQ(program_main(), 0);
  // E's error figure on the panel: the reconstruction side is still all zeros.
  EXPECT_NE(headless_log().find("text 504 47 stroked \"1\"\n"), std::string::npos) << headless_log();
}

TEST(ProgramEntry, FailedGraphicsEndWithStatus255BeforeAnythingIsDrawn) {
  headless_install(adapter_vga);
  headless_fail_initgraph(true);
  testing::internal::CaptureStdout();
  EXPECT_EQ(program_main(), 255);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.front(), '\n');
  EXPECT_EQ(headless_log().find("text"), std::string::npos);
  headless_fail_initgraph(false);
}

}  // namespace
