/*
 * Opens a headless screen through graphics_setup for one installed adapter after another and
 * compares the return value, the screen's size and the ScreenLayout it fills. A test installs its
 * adapter first and passes a zeroed layout, so a value left from an earlier adapter cannot pass
 * for a new one. A refusal shows as a negative result, a message on standard output, a layout
 * still zero and a screen width of 0.
 */
#include <string>

#include "display/screen_setup.h"
#include "platform_support.h"

namespace {

struct AdapterCase {
  int16_t adapter;
  int width, height;
  int16_t char_mult_y, page_rows;
};

const AdapterCase adapters[] = {
    {adapter_cga, 640, 200, 1, 23},
    {adapter_ega_mono, 640, 350, 175, 41},
    {adapter_hercules, 720, 348, 174, 41},
    {adapter_vga, 640, 480, 24, 58},
};

TEST(ScreenSetup, OpensEachAdapterWithItsLayout) {
  ScreenLayout layout{};
  for (const AdapterCase& c : adapters) {
    SCOPED_TRACE(c.adapter);
    headless_install(c.adapter);
    layout = {};
    ASSERT_EQ(graphics_setup(layout), 0);
    EXPECT_EQ(headless_screen_width(), c.width);
    EXPECT_EQ(headless_screen_height(), c.height);
    EXPECT_EQ(layout.max_y, c.height - 1);
    // The three bands and the bottom margin fill the screen exactly.
    EXPECT_EQ(layout.max_y, 3 * layout.band_height - 1 + layout.bottom_margin);
    EXPECT_EQ(layout.char_mult_y, c.char_mult_y);
    EXPECT_EQ(layout.page_rows, c.page_rows);
    EXPECT_EQ(layout.panel_row[0], -1);
    graphics_shutdown();
  }
}

TEST(ScreenSetup, HerculesCentresTheLayoutAndClearsLeaveTheMarginsAlone) {
  ScreenLayout layout{};
  headless_install(adapter_hercules);
  ASSERT_EQ(graphics_setup(layout), 0);
  // The layout is 640 columns wide on a 720-column screen, so its column 0 lies at (720 - 640) / 2
  // = 40 and its column 639 at 679. The bar runs past both ends and must be cut to the same
  // columns.
  line(0, 0, 639, 0);
  bar(-40, 10, 700, 10);
  PixelBox top = lit_pixels(0, 0, 719, 0), row = lit_pixels(0, 10, 719, 10);
  EXPECT_EQ(top.left, 40);
  EXPECT_EQ(top.right, 679);
  EXPECT_EQ(row.left, 40);
  EXPECT_EQ(row.right, 679);

  // Widens the viewport to light the margins too, then narrows it to the layout's columns, so that
  // clearviewport has lit pixels on both sides to spare.
  setviewport(0, 0, 719, 347, 1);
  bar(0, 0, 719, 347);
  setviewport(40, 0, 679, 347, 1);
  clearviewport();
  EXPECT_EQ(lit_pixels(0, 0, 39, 347).count, 40 * 348);
  EXPECT_EQ(lit_pixels(680, 0, 719, 347).count, 40 * 348);
  EXPECT_EQ(lit_pixels(40, 0, 679, 347).count, 0);
}

TEST(ScreenSetup, AFailedStartPrintsTheMessageAndSetsNothing) {
  ScreenLayout layout{};
  headless_install(adapter_vga);
  headless_fail_initgraph(true);
  layout = {};
  ::testing::internal::CaptureStdout();
  const int16_t result = graphics_setup(layout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nGraphics hardware not detected\n");
  EXPECT_LT(result, 0);
  EXPECT_EQ(layout.band_height, 0);
  EXPECT_EQ(layout.max_y, 0);
  EXPECT_EQ(headless_screen_width(), 0);
}

TEST(ScreenSetup, RefusesAnAdapterWithoutALayout) {
  ScreenLayout layout{};
  for (int16_t adapter : {int16_t{2}, int16_t{3}}) {
    headless_install(adapter);
    layout = {};
    ::testing::internal::CaptureStdout();
    const int16_t result = graphics_setup(layout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_LT(result, 0);
    EXPECT_EQ(out.front(), '\n');
    EXPECT_NE(out.find("adapter " + std::to_string(adapter)), std::string::npos) << out;
    EXPECT_EQ(headless_screen_width(), 0);  // graphics were never opened
    EXPECT_EQ(layout.band_height, 0);
  }
}

}  // namespace
