// Renders a test page for each adapter: the panel texts in the stroked font at the
// panel's positions, graph boxes with bars, captions and arrows, and table lines in
// the bitmap font. The pages are saved for a look (WAVEDEMO_TEST_PAGES names the
// folder; default test-pages in the working folder), and their geometry is checked.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "display/screen_setup.h"
#include "platform_support.h"

namespace {

const char* const panel_texts[8] = {
    "SIGNAL I/O - (I)NPUT READ  (O)UTPUT WRITE",
    "WAVELET COEFFICIENTS - SET: (A)LPHA  (B)ETA",
    "a - f: WAVELET COEFFICIENTS",
    "(P)RUNE  (R)EAD  (V)IEW  (W)RITE (Z)ERO",
    "ALPHA:",
    "EXPANSION COEFFICIENTS - (C)OPY",
    "F1 - HELP TOGGLE   (M)ORE HELP...",
    "PGUP/PGDN - SCROLL   ESC - EXIT PROGRAM",
};

// Draws one graph box in the band from y1 to y2. The frame leaves a strip of cell_height above and
// below it for the scale labels and the caption. The bars follow a sine with a period of 100
// pixels whatever their width, so bars of 1 and 2 pixels trace the same wave.
void draw_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t bar_width, const char* caption) {
  const int16_t mid = (y1 + y2) / 2;
  rectangle(x1, y1 + layout.cell_height, x2, y2 - layout.cell_height);
  line(x1, mid, x2, mid);
  const double scale = ((y2 - y1 - layout.plot_margin) / 2) * 0.95;
  // The loop ends before the right frame column: a box 313 pixels across takes 312 bars of width 1
  // or 156 of width 2, and both fill x1 + 1 to x1 + 312.
  for (int16_t i = 0; (i + 1) * bar_width < x2 - x1; ++i) {
    const int16_t h = static_cast<int16_t>(std::sin(i * bar_width * 2 * M_PI / 100.0) * scale);
    // Rows count downwards, so a negative h gives a bar below the axis.
    for (int16_t c = 0; c < bar_width; ++c) line(x1 + 1 + i * bar_width + c, mid, x1 + 1 + i * bar_width + c, mid - h);
  }
  outtextxy(x1, y1 - 1, " 1.0000e+00");
  outtextxy(x1, y2 - layout.text_height, "-1.0000e+00");
  // Justification is a shared setting. It must go back to left after the caption, since the page's
  // other texts are placed by their left ends.
  settextjustify(justify_right, justify_top);
  outtextxy(x2 - 23, y2 - layout.text_height, caption);
  settextjustify(justify_left, justify_top);
}

// Both arrows have fixed x positions near the gap between the lower boxes, and only their height
// follows y1. The second shaft leans 7 pixels to the right, so its barbs are uneven: one ends 2
// pixels right of the tip, the other 7 pixels left of it at a height of its own.
void draw_arrows(int16_t y1) {
  line(300, y1, 300, y1 + layout.arrow_length);
  line(300, y1 + layout.arrow_length, 305, y1 + layout.barb_c);
  line(300, y1 + layout.arrow_length, 295, y1 + layout.barb_c);
  line(315, y1, 322, y1 + layout.arrow_length);
  line(322, y1 + layout.arrow_length, 324, y1 + layout.barb_c);
  line(322, y1 + layout.arrow_length, 315, y1 + layout.barb_d);
}

void draw_test_page() {
  const int16_t b = layout.band_height;
  draw_box(0, 0, 313, layout.band_extent, 1, "INPUT");
  outtextxy(128, layout.panel_row[0], "WAVELET TRANSFORM DEMO");
  for (int r = 0; r < 8; ++r) outtextxy(328, layout.panel_row[r], panel_texts[r]);
  // A typed value at the editor's pitch of 8 pixels, with its cursor.
  const char* typed = "0.785398163397448";
  // Each character goes out as its own string, because the stroked font advances by each glyph's
  // own width and would not keep the pitch.
  for (int i = 0; typed[i]; ++i) {
    const char one[2] = {typed[i], 0};
    outtextxy(376 + 8 * i, layout.panel_row[4], one);
  }
  // The cursor lies under the cell with index 15, from x 496 to 502, which leaves one column free
  // before the next cell at 504.
  line(376 + 8 * 15, layout.panel_row[4] + layout.text_height, 376 + 8 * 15 + 6, layout.panel_row[4] + layout.text_height);

  draw_box(0, b, 313, b + layout.band_extent, 2, "APPROXIMATION LEVEL 0");
  draw_box(326, b, 639, b + layout.band_extent, 2, "DETAIL LEVEL");
  draw_arrows(b);

  // The bitmap font takes 8 pixels for each character, so the x values below are text columns: 40
  // is column 5 and 512 is column 64. The 16 characters of the value at 512 take 128 pixels and
  // end exactly at x 639.
  settextstyle(font_bitmap, direction_horizontal, 1);
  outtextxy(0, 2 * b, "LVL/ELEMT   DECOMP. APPROX.   DECOMP. DETAIL");
  outtextxy(376, 2 * b, "RECON. APPROX.   RECON. DETAIL");
  outtextxy(8, 2 * b + 8, "2");
  outtextxy(40, 2 * b + 8, "17");
  outtextxy(96, 2 * b + 8, "0.06279051953");
  outtextxy(240, 2 * b + 8, "-1.234567891e-05");
  outtextxy(376, 2 * b + 8, "1e-05");
  outtextxy(512, 2 * b + 8, "-1.234567891e-05");
  outtextxy(0, layout.max_y - 7, "Esc - EXIT   PGUP/PGDN - PAGE UP/DOWN");
  outtextxy(320, layout.max_y - 7, "UP/DOWN ARROW - SCROLL UP/DOWN ONE LINE");
  select_panel_text_style();
}

struct PageCase {
  int16_t adapter;
  const char* name;
};

TEST(TestPage, EachAdapterDrawsThePageInsideItsLayout) {
  const char* dir_env = std::getenv("WAVEDEMO_TEST_PAGES");
  const std::filesystem::path dir = dir_env ? dir_env : "test-pages";
  std::filesystem::create_directories(dir);
  for (PageCase c : {PageCase{adapter_cga, "cga"}, PageCase{adapter_ega_mono, "ega-mono"},
                     PageCase{adapter_hercules, "hercules"}, PageCase{adapter_vga, "vga"}}) {
    SCOPED_TRACE(c.name);
    headless_install(c.adapter);
    ASSERT_EQ(graphics_setup(), 0);
    draw_test_page();
    // The Hercules screen is wider than the 640-pixel page, which sits 40 pixels in. With a margin
    // of 0 the left strip runs from 0 to -1, so lit_pixels visits nothing and counts 0.
    const int margin = c.adapter == adapter_hercules ? 40 : 0;
    EXPECT_EQ(lit_pixels(0, 0, margin - 1, layout.max_y).count, 0);
    EXPECT_EQ(lit_pixels(margin + 640, 0, headless_screen_width() - 1, layout.max_y).count, 0);
    // The panel's text ends inside the screen, above the second band.
    const PixelBox panel = lit_pixels(margin + 326, 0, margin + 639, layout.band_height - 1);
    // lit_pixels works in screen coordinates while the page draws relative to its own left edge,
    // hence the added margin.
    EXPECT_GE(panel.left, margin + 328);
    EXPECT_LE(panel.right, margin + 630);
    EXPECT_TRUE(headless_save_png((dir / ("test-page-" + std::string(c.name) + ".png")).string()));
  }
}

}  // namespace
