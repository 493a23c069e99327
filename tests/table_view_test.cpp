/*
 * Checks the coefficient table from its stored rows up to the drawn page and the key commands.
 * Opening builds the rows without drawing; showing adds a row delta to the top row kept in the
 * state and draws a page, so successive shows in a test build on one another. Pages are read back
 * from the headless log as texts keyed by position, which is why the log is cleared before the
 * drawing of interest. The last test goes through the key handler instead and compares pixels and
 * whole logs.
 */
#include "table/coefficient_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program/program.h"
#include "display/levels_view.h"
#include "display/screen_setup.h"
#include "engine/decompose.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "state/app_state.h"

namespace {

struct Drawn {
  int x = 0;
  int y = 0;
  std::string font;
  std::string text;
};

// The texts drawn since the log was last cleared, from lines `text X Y FONT "..."`.
std::vector<Drawn> drawn_texts() {
  std::vector<Drawn> texts;
  std::istringstream log(headless_log());
  for (std::string line; std::getline(log, line);) {
    std::istringstream words(line);
    std::string kind;
    Drawn d;
    // A short line such as beep 500 50 fails the extraction at the font, and a longer one of
    // another kind fails the comparison, so only text lines go on.
    if (!(words >> kind >> d.x >> d.y >> d.font) || kind != "text") continue;
    const std::size_t open = line.find('"');
    // Stops before the last character, the closing quote. A backslash is dropped and the character
    // behind it taken as it is, so an escaped quote stays part of the text.
    for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
      if (line[i] == '\\') ++i;
      d.text += line[i];
    }
    texts.push_back(d);
  }
  return texts;
}

using Page = std::map<std::pair<int, int>, std::string>;

// Shows the table moved by `delta` and returns what the page drew, by position.
Page show(AppState& app, int16_t delta) {
  headless_clear_log();
  table_show(app.table, app.layout, delta);
  Page page;
  for (const Drawn& d : drawn_texts()) {
    EXPECT_EQ(d.font, "bitmap") << d.text;
    // A second text at the same place would replace the first, so the size of a page counts
    // distinct positions, not drawing calls.
    page[{d.x, d.y}] = d.text;
  }
  return page;
}

// An empty result stands for nothing drawn at exactly this position, which lets a test assert that
// a column is blank.
std::string at(const Page& page, int x, int y) {
  const auto it = page.find({x, y});
  return it == page.end() ? "" : it->second;
}

// The heading takes the first 8 pixels: row 0 is at 8, and row 57, the last of a full page, at
// 464, just above the footer at 472.
int row_y(int k) { return 8 * (k + 1); }

class TableTest : public ::testing::Test {
 protected:
  AppState app;
  void SetUp() override {
    headless_install(adapter_vga);
    // A fatal failure here keeps the test body from running on a screen that was not set up.
    ASSERT_EQ(graphics_setup(app.layout), 0);
    init_state(app);
    app.help_page = 0;
  }
  void TearDown() override { graphics_shutdown(); }

  // The input decomposed; the output side filled by hand with values that name
  // their place, so that every entry, tails included, can be traced to its row.
  void fill_sides(int16_t levels) {
    // A new level count needs new pyramids before the loops below write to their bands. It is
    // passed explicitly because app.levels still holds the old count at the call.
    if (levels != app.levels) {
      replace_pyramids(app, app.signal_length, levels);
      app.levels = levels;
    }
    TransformSide& dec = app.decomposition;
    decompose(dec.signal, app.signal_length, dec.lowpass, dec.highpass, dec.filter_length,
              app.levels, dec.pyramid);
    TransformSide& rec = app.reconstruction;
    // Negated as an integer, so entry 0 becomes 0.0 rather than -0.0 and is listed as 0.
    for (int16_t n = 0; n < app.signal_length; ++n) rec.signal[n] = -n;
    for (int16_t i = 0; i < app.levels; ++i) {
      for (int16_t k = 0; k < level_count(app.signal_length, i) + tail_entries; ++k) {
        // Entry 7 of band 2 holds 2007 and its detail -2007. The longest band listed has 161 rows,
        // so the thousands name the band without ambiguity.
        rec.pyramid.bands[i].approximation[k] = 1000 * i + k;
        rec.pyramid.bands[i].detail[k] = -(1000 * i + k);
      }
    }
  }

  // The table layer alone: the rows taken and the font selected, nothing drawn.
  void open() { ASSERT_TRUE(table_open(app.table, app)); }
};

TEST_F(TableTest, RowsHoldBothSignalsThenEveryLevelFinestFirstWithItsTail) {
  struct Case {
    int16_t levels;
    int16_t row_count;
    std::vector<int> level_rows;  // finest first
  };
  // The signals take 312 rows: 312 + 161 + 83 + 44 = 600, and three more levels add 24 + 14 + 9 to
  // make 647.
  const Case cases[] = {
      {3, 600, {161, 83, 44}},
      {6, 647, {161, 83, 44, 24, 14, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    fill_sides(c.levels);
    ASSERT_TRUE(table_open(app.table, app));
    const TableView& t = app.table;
    ASSERT_EQ(t.row_count(), c.row_count);

    const TransformSide& dec = app.decomposition;
    for (int r = 0; r < 312; ++r) {
      // A label of -1 marks a signal row, which belongs to no level.
      EXPECT_EQ(t.rows[r].level_label, -1);
      EXPECT_EQ(t.rows[r].element_index, r);
      EXPECT_EQ(t.rows[r].dec_value, dec.signal[r]);
      EXPECT_EQ(t.rows[r].rec_value, -r);
    }
    int r = 312;
    for (int i = 0; i < c.levels; ++i) {
      for (int k = 0; k < c.level_rows[i]; ++k, ++r) {
        // Fatal, because the lines below index the rows with r.
        ASSERT_LT(r, t.row_count());
        // Labels run against the band index: with 3 levels, band 0, the finest, is labelled 2 and
        // band 2 is labelled 0.
        EXPECT_EQ(t.rows[r].level_label, c.levels - 1 - i) << "row " << r;
        EXPECT_EQ(t.rows[r].element_index, k) << "row " << r;
        EXPECT_EQ(t.rows[r].dec_value, dec.pyramid.bands[i].approximation[k]);
        EXPECT_EQ(t.rows[r].dec_detail, dec.pyramid.bands[i].detail[k]);
        EXPECT_EQ(t.rows[r].rec_value, 1000 * i + k) << "row " << r;
        EXPECT_EQ(t.rows[r].rec_detail, -(1000 * i + k)) << "row " << r;
      }
    }
    EXPECT_EQ(r, c.row_count);
    table_close(app.table, app.layout);
    EXPECT_TRUE(app.table.rows.empty());
  }
}

TEST_F(TableTest, OpensAtTheLevelOfTheTopBandAndDrawsNothingUntilShown) {
  fill_sides(3);
  // Top level 0 stands for the signals; the levels then start at 312, 312 + 161 = 473 and 473 + 83
  // = 556.
  const int16_t first_rows[] = {0, 312, 473, 556};
  for (int16_t top_level = 0; top_level <= 3; ++top_level) {
    SCOPED_TRACE(top_level);
    app.top_level = top_level;
    headless_clear_log();
    open();
    EXPECT_EQ(app.table.top_row, first_rows[top_level]);
    EXPECT_EQ(headless_log(), "");
    table_close(app.table, app.layout);
  }

  // Row 473 is the first of band 1, so its label is 3 - 1 - 1 = 1 and its hand-filled values are
  // 1000 and -1000.
  app.top_level = 2;
  open();
  const Page page = show(app, 0);
  EXPECT_EQ(at(page, 0, 0), "LVL/ELEMT   DECOMP. APPROX.   DECOMP. DETAIL");
  EXPECT_EQ(at(page, 376, 0), "RECON. APPROX.   RECON. DETAIL");
  EXPECT_EQ(at(page, 8, 8), "1");
  EXPECT_EQ(at(page, 40, 8), "0");
  EXPECT_EQ(at(page, 376, 8), "1000");
  EXPECT_EQ(at(page, 512, 8), "-1000");
}

TEST_F(TableTest, FirstPageListsTheSignalsUnderTheSignalHeading) {
  fill_sides(3);
  open();
  const Page page = show(app, 0);
  EXPECT_EQ(at(page, 0, 0), "LVL/ELEMT       INPUT");
  EXPECT_EQ(at(page, 376, 0), "   OUTPUT");
  EXPECT_EQ(at(page, 0, 472), "Esc - EXIT   PGUP/PGDN - PAGE UP/DOWN");
  EXPECT_EQ(at(page, 320, 472), "UP/DOWN ARROW - SCROLL UP/DOWN ONE LINE");
  // Heading, footer and 58 rows of index and two values; no level column.
  EXPECT_EQ(page.size(), 4u + 58u * 3u);
  EXPECT_EQ(at(page, 40, row_y(0)), "0");
  EXPECT_EQ(at(page, 96, row_y(1)), "0.06279051953");
  EXPECT_EQ(at(page, 376, row_y(1)), "-1");
  EXPECT_EQ(at(page, 40, row_y(57)), "57");
}

TEST_F(TableTest, OnlyThePagesFirstRowDecidesTheHeading) {
  fill_sides(3);
  open();
  // Rows 309 to 311 are the last signal rows and row 312 opens the finest level, so this page
  // mixes both kinds.
  Page page = show(app, 309);
  ASSERT_EQ(app.table.top_row, 309);
  EXPECT_EQ(at(page, 0, 0), "LVL/ELEMT       INPUT");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(at(page, 8, row_y(k)), "");
    EXPECT_EQ(at(page, 40, row_y(k)), std::to_string(309 + k));
    EXPECT_EQ(at(page, 240, row_y(k)), "");
    EXPECT_EQ(at(page, 512, row_y(k)), "");
  }
  EXPECT_EQ(at(page, 8, row_y(3)), "2");
  EXPECT_EQ(at(page, 40, row_y(3)), "0");
  EXPECT_NE(at(page, 240, row_y(3)), "");
  EXPECT_EQ(at(page, 376, row_y(3)), "0");
  EXPECT_EQ(at(page, 512, row_y(3)), "0");

  // Three rows on, the top row is 312, a level row, and the heading changes with it.
  page = show(app, 3);
  EXPECT_EQ(at(page, 0, 0), "LVL/ELEMT   DECOMP. APPROX.   DECOMP. DETAIL");
  EXPECT_EQ(at(page, 376, 0), "RECON. APPROX.   RECON. DETAIL");
}

TEST_F(TableTest, MovesStopAtTheFirstAndTheLastRow) {
  fill_sides(3);
  open();
  const Page first = show(app, 0);
  EXPECT_EQ(show(app, -1), first);
  EXPECT_EQ(show(app, -32768), first);
  EXPECT_EQ(app.table.top_row, 0);

  // A page step from within a page of the end stops on the last row, alone on its page.
  show(app, 600 - 58 + 1);
  // From 543 only 57 rows are left, one short of a page. Another 57 would give 600, one past the
  // end, and is held at 599.
  ASSERT_EQ(app.table.top_row, 543);
  const Page last = show(app, 57);
  EXPECT_EQ(app.table.top_row, 599);
  // Row 599 is entry 599 - 556 = 43 of the coarsest level, labelled 0.
  EXPECT_EQ(at(last, 8, row_y(0)), "0");
  EXPECT_EQ(at(last, 40, row_y(0)), "43");
  for (const auto& [position, text] : last) {
    EXPECT_TRUE(position.second <= row_y(0) || position.second == 472) << text << " at " << position.second;
  }
  EXPECT_EQ(show(app, 1), last);
  // 599 + 32767 does not fit in int16_t; a sum wrapped to a negative number would land on the
  // first row instead of staying here.
  EXPECT_EQ(show(app, 32767), last);
  EXPECT_EQ(app.table.top_row, 599);
}

TEST_F(TableTest, ValuesInTheGeneralFormWithTenSignificantDigits) {
  // Trailing zeros are dropped, and the exponent form takes over below 0.0001 or when ten digits
  // cannot hold the integer part: 12345678901 has eleven, so it rounds to 1.234567890e+10 and
  // loses the final zero.
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},
      {0.0627905195293134, "0.06279051953"},
      {0.00001, "1e-05"},
      {-1.234567891e-05, "-1.234567891e-05"},
      {-1.0, "-1"},
      {2.5, "2.5"},
      {1234567890.0, "1234567890"},
      {12345678901.0, "1.23456789e+10"},
  };
  // Set before opening, which builds the rows; entry k then stands on page row k.
  for (std::size_t k = 0; k < std::size(cases); ++k) app.reconstruction.signal[k] = cases[k].first;
  open();
  const Page page = show(app, 0);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(at(page, 376, row_y(static_cast<int>(k))), cases[k].second) << cases[k].first;
  }
}

TEST_F(TableTest, ClosingBringsBackThePanelTextStyle) {
  const char* caption = "SIGNAL MSE:";
  const int16_t panel_width = textwidth(caption);
  open();
  // The width tells which style is selected without drawing anything: 11 characters of 8 pixels
  // make 88 in the bitmap font.
  EXPECT_EQ(textwidth(caption), 8 * static_cast<int16_t>(std::strlen(caption)));
  table_close(app.table, app.layout);
  EXPECT_EQ(textwidth(caption), panel_width);

  headless_clear_log();
  // Drawing the caption makes the log name the font, which a matching width alone would not prove.
  outtextxy(328, 0, caption);
  const std::vector<Drawn> texts = drawn_texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].font, "stroked");
}

std::vector<uint8_t> screen() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < headless_screen_height(); ++y)
    for (int x = 0; x < headless_screen_width(); ++x) pixels.push_back(headless_pixel(x, y));
  return pixels;
}

// The character must have a key, since the result of the lookup is dereferenced.
void press(AppState& app, char c) { handle_key(app, *key_for_char(c)); }

// Through the keys: V lists the same numbers on either side, and Esc brings back
// exactly the screen that V left.
TEST_F(TableTest, EitherSideShowsTheSameTableAndEscRestoresTheView) {
  draw_levels(app);
  press(app, 'E');
  press(app, 'T');
  press(app, 'C');
  press(app, 'E');
  const std::vector<uint8_t> before = screen();

  headless_clear_log();
  press(app, 'V');
  ASSERT_TRUE(app.table_active);
  const std::string reconstruction_side = headless_log();
  EXPECT_NE(reconstruction_side.find("text 0 0 bitmap \"LVL/ELEMT       INPUT\""), std::string::npos);
  handle_key(app, key_esc);
  EXPECT_FALSE(app.table_active);
  EXPECT_EQ(screen(), before);

  // Switches to the other side before the second V. The log is cleared after this key, so it holds
  // only what V draws and can be compared whole.
  press(app, 'T');
  headless_clear_log();
  press(app, 'V');
  EXPECT_EQ(headless_log(), reconstruction_side);
  handle_key(app, key_esc);
}

}  // namespace
