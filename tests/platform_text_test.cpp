#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/screen_setup.h"
#include "platform/font_data.h"
#include "platform/stroke_images.h"
#include "platform_support.h"

namespace {

const int16_t layout_adapters[] = {adapter_cga, adapter_ega_mono, adapter_hercules, adapter_vga};

const char* const help_lines[] = {
    "SIGNAL I/O - (I)NPUT READ  (O)UTPUT WRITE", "TRANSFORM OPERATIONS - SET: (L)EVELS",
    "(T)OGGLE DECOMP/RECON  (E)XECUTE",          "F1 - HELP TOGGLE   (M)ORE HELP...",
    "PGUP/PGDN - SCROLL   ESC - EXIT PROGRAM",   "WAVELET COEFFICIENTS - SET: (A)LPHA  (B)ETA",
    "a - f: WAVELET COEFFICIENTS",               "EXPANSION COEFFICIENTS - (C)OPY",
    "(P)RUNE  (R)EAD  (V)IEW  (W)RITE (Z)ERO",
};

// Texts of the parameter page, and names with folders and brackets as a user types them.
const char* const row_texts[] = {"WAVELET TRANSFORM DEMO", "SIGNAL MSE:", "-1.0000e+00", "LEVELS: 6",
                                 "0.785398163397448", "RUN/(2)_Q;X,Y$", "[A]{B}|C\\D#"};

// A text on panel row `row` keeps clear of the rows beside it: the editor clears
// a field from its top + 1 down to top + cell_height, which on every adapter is
// the next row's top or one pixel below it. So a row's pixels lie below where a
// field on the row above is cleared, and no lower than the next row's top, within
// what a field of its own clears.
void expect_within_row(const ScreenLayout& layout, const PixelBox& b, int row, const std::string& what) {
  const int16_t y = layout.panel_row[row];
  const int next = row < 7 ? layout.panel_row[row + 1] : layout.band_height;
  EXPECT_GT(b.top, layout.panel_row[row - 1] + layout.cell_height) << what;
  EXPECT_GE(b.top, y + 1) << what;
  EXPECT_LE(b.bottom, next) << what;
  EXPECT_LE(b.bottom, y + layout.cell_height) << what;
}

TEST(Text, PanelTextFitsThePanelAndItsRowOnEveryAdapter) {
  ScreenLayout layout{};
  for (int16_t adapter : layout_adapters) {
    SCOPED_TRACE(adapter);
    headless_install(adapter);
    ASSERT_EQ(graphics_setup(layout), 0);
    setviewport(0, 0, static_cast<int16_t>(headless_screen_width() - 1), layout.max_y, 1);
    for (const char* text : help_lines) {
      clear_screen();
      outtextxy(328, layout.panel_row[3], text);
      const PixelBox b = lit_pixels();
      EXPECT_GE(b.left, 328) << text;
      EXPECT_LE(b.right, 639) << text;
      EXPECT_LE(328 + textwidth(text) - 1, 639) << text;
    }
    std::vector<const char*> texts(std::begin(row_texts), std::end(row_texts));
    texts.insert(texts.end(), std::begin(help_lines), std::end(help_lines));
    for (const char* text : texts)
      for (int row = 1; row < 8; ++row) {
        clear_screen();
        outtextxy(328, layout.panel_row[row], text);
        expect_within_row(layout, lit_pixels(), row, text);
      }
  }
}

TEST(Text, TypedCharactersFitTheEditorsCells) {
  ScreenLayout layout{};
  for (int16_t adapter : layout_adapters) {
    SCOPED_TRACE(adapter);
    headless_install(adapter);
    ASSERT_EQ(graphics_setup(layout), 0);
    const int16_t x = 200, y = layout.panel_row[4];
    const int margin = adapter == adapter_hercules ? 40 : 0;
    for (int c = 33; c <= 126; ++c) {
      const char one[2] = {static_cast<char>(c), 0};
      clear_screen();
      setviewport(static_cast<int16_t>(margin), 0, static_cast<int16_t>(margin + 639), layout.max_y, 1);
      outtextxy(x, y, one);
      const PixelBox b = lit_pixels();
      EXPECT_GE(b.left, margin + x) << one;
      EXPECT_LE(b.right, margin + x + 7) << one;
      // Every character stays in the cell the editor clears, off the rows beside.
      expect_within_row(layout, b, 4, one);
    }
  }
}

TEST(Text, CapitalsGrowWithTheVerticalScale) {
  struct ScaleCase {
    int16_t mult_y, div_y, rows;
  };
  open_headless(adapter_vga);
  settextstyle(font_small, direction_horizontal, size_user);
  for (ScaleCase c : {ScaleCase{1, 1, 7}, ScaleCase{175, 100, 12}, ScaleCase{174, 100, 11}, ScaleCase{24, 10, 15}}) {
    clear_screen();
    setusercharsize(7, 6, c.mult_y, c.div_y);
    outtextxy(10, 10, "E");
    const PixelBox b = lit_pixels();
    EXPECT_EQ(b.top, 12);
    EXPECT_EQ(b.height(), c.rows) << c.mult_y << "/" << c.div_y;
  }
  EXPECT_EQ(textwidth("SIGNAL I/O - (I)NPUT READ  (O)UTPUT WRITE"), 261);
}

std::vector<uint8_t> screen_pixels() {
  std::vector<uint8_t> p;
  for (int y = 0; y < headless_screen_height(); ++y)
    for (int x = 0; x < headless_screen_width(); ++x) p.push_back(headless_pixel(x, y));
  return p;
}

std::vector<uint8_t> row_pixels(int top, int bottom) {
  std::vector<uint8_t> p;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < headless_screen_width(); ++x) p.push_back(headless_pixel(x, y));
  return p;
}

TEST(Text, RightJustifiedTextEndsWhereLeftJustifiedTextOfItsWidthWouldEnd) {
  open_headless(adapter_vga);
  for (int16_t font : {font_small, font_bitmap}) {
    settextstyle(font, direction_horizontal, font == font_bitmap ? 1 : size_user);
    setusercharsize(7, 6, 24, 10);
    const char* text = font == font_bitmap ? "RECON. DETAIL" : "APPROXIMATION LEVEL 0";
    const int16_t w = textwidth(text);
    if (font == font_bitmap) {
      EXPECT_EQ(w, 8 * 13);
    }

    clear_screen();
    settextjustify(justify_right, justify_top);
    outtextxy(600, 100, text);
    const std::vector<uint8_t> right = screen_pixels();
    EXPECT_LE(lit_pixels().right, 599);

    clear_screen();
    settextjustify(justify_left, justify_top);
    outtextxy(600 - w, 100, text);
    EXPECT_EQ(screen_pixels(), right) << text;
  }
}

// The plain way to stroke a text, as the font defines it: a line between each pair
// of points, scaled and rounded from the pen's distance in font units; capitals
// start two pixels below the text's top.
void stroke_plainly(int16_t x, int16_t y, const char* text, const StrokeScale& s) {
  int pen = 0;
  for (const char* p = text; *p; ++p) {
    const StrokeGlyph* g = stroke_glyph_of(*p);
    if (!g) continue;
    const StrokePoint* pts = &stroke_points[g->first];
    auto px = [&](StrokePoint q) { return static_cast<int16_t>(x + round_scaled(pen + q.x - g->left, s.num_x, s.den_x)); };
    auto py = [&](StrokePoint q) {
      return static_cast<int16_t>(y + 2 + round_scaled(q.y - stroke_cap_top, s.num_y, s.den_y));
    };
    for (int i = 1; i < g->count; ++i)
      if (pts[i].x != stroke_pen_up && pts[i - 1].x != stroke_pen_up)
        line(px(pts[i - 1]), py(pts[i - 1]), px(pts[i]), py(pts[i]));
    pen += g->right - g->left;
  }
}

struct StrokeCase {
  const char* text;
  int16_t mult_x, div_x, mult_y, div_y;
  int16_t view_left, view_top, view_right, view_bottom;  // clipped
  int16_t x, y;
};

// Every character, the panel's sizes, sizes with uneven sub-pixel starts,
// characters the font lacks, and viewports cutting through letters.
const StrokeCase stroke_cases[] = {
    {" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", 7, 6, 24,
     10, 0, 0, 639, 479, 3, 5},
    {"WAVELET TRANSFORM DEMO", 7, 6, 175, 100, 0, 0, 639, 479, 0, 0},
    {"APPROXIMATION LEVEL 0", 7, 6, 174, 100, 0, 0, 639, 479, 401, 100},
    {"-1.2345e-05 (A)LPHA", 13, 9, 5, 3, 50, 60, 300, 90, -7, -4},
    {"MW&@ a - f #%$ 9876", 1, 1, 1, 1, 600, 470, 639, 479, -3, -2},
    {"\x01\x7f\xe9" "A\x1f" "B", 3, 1, 3, 1, 0, 0, 639, 479, 10, 300},
    {"", 7, 6, 24, 10, 0, 0, 639, 479, 10, 10},
};

std::vector<uint8_t> draw_case(const StrokeCase& c, bool plainly) {
  clear_screen();
  setusercharsize(c.mult_x, c.div_x, c.mult_y, c.div_y);
  setviewport(c.view_left, c.view_top, c.view_right, c.view_bottom, 1);
  if (plainly) {
    stroke_plainly(c.x, c.y, c.text, {2 * c.mult_x, 7 * c.div_x, 2 * c.mult_y, 7 * c.div_y});
  } else {
    outtextxy(c.x, c.y, c.text);
  }
  return screen_pixels();
}

TEST(Text, StrokedTextIsItsStrokesDrawnAsLines) {
  open_headless(adapter_vga);
  settextstyle(font_small, direction_horizontal, size_user);
  for (const StrokeCase& c : stroke_cases) {
    SCOPED_TRACE(c.text);
    const std::vector<uint8_t> plain = draw_case(c, true);
    // Once making the text's image, once from the image kept.
    EXPECT_EQ(draw_case(c, false), plain);
    EXPECT_EQ(draw_case(c, false), plain);
  }
}

// Images of stroked texts are kept for each text and scale, up to a number of
// texts and of bytes; texts drawn past either must still be their own strokes.
TEST(Text, StrokedTextStaysItsStrokesPastTheKeptImages) {
  open_headless(adapter_vga);
  settextstyle(font_small, direction_horizontal, size_user);
  setusercharsize(7, 6, 24, 10);
  const StrokeScale panel{14, 42, 48, 70};
  auto expect_plain = [&](const std::string& text, int16_t x) {
    clear_screen();
    outtextxy(x, 10, text.c_str());
    const std::vector<uint8_t> drawn = row_pixels(10, 40);
    clear_screen();
    stroke_plainly(x, 10, text.c_str(), panel);
    ASSERT_EQ(row_pixels(10, 40), drawn) << text;
  };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 600; ++i) {
      char number[8];
      std::snprintf(number, sizeof number, "%04d", i);
      expect_plain(number, 5);
    }
    for (int i = 0; i < 100; ++i) expect_plain(std::string(400, static_cast<char>('A' + i % 26)), static_cast<int16_t>(-i));
  }
}

TEST(Text, TextClearsNothingBehindIt) {
  open_headless(adapter_vga);
  bar(0, 0, 200, 30);
  outtextxy(5, 5, "ABC");
  settextstyle(font_small, direction_horizontal, size_user);
  outtextxy(5, 5, "ABC");
  EXPECT_EQ(lit_pixels().count, 201 * 31);
}

}  // namespace
