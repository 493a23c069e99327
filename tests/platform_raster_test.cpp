/*
 * Checks the drawing calls pixel by pixel on a 640 by 480 headless screen. The bulk calls and the
 * clipped lines are compared with a reference picture: bars with single bar calls,
 * clearviewport_except with the background it must keep, a clipped line with the same line drawn
 * whole. The other tests count lit pixels or look at their bounding box. Viewport and fill style
 * persist between calls, so the order of setting, drawing and restoring matters throughout.
 */
#include <vector>

#include "platform_support.h"

namespace {

class Raster : public ::testing::Test {
 protected:
  void SetUp() override { open_headless(adapter_vga); }
};

TEST_F(Raster, BarFillsTheInclusiveRectangleAndTheEmptyStyleClears) {
  // Both corners belong to the bar: columns 10 to 12 by rows 20 to 21 make 6 pixels.
  bar(10, 20, 12, 21);
  PixelBox b = lit_pixels();
  EXPECT_EQ(b.count, 6);
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 20);
  EXPECT_EQ(b.right, 12);
  EXPECT_EQ(b.bottom, 21);

  setfillstyle(fill_empty, 0);
  // Clearing columns 11 and 12 leaves column 10 on two rows, hence a count of 2 and a right edge
  // of 10.
  bar(11, 20, 12, 21);
  b = lit_pixels();
  EXPECT_EQ(b.count, 2);
  EXPECT_EQ(b.right, 10);
  setfillstyle(fill_solid, colour_white);
  bar(0, 0, 0, 0);
  EXPECT_EQ(headless_pixel(0, 0), 15);
}

struct BarsCase {
  const char* what;
  int16_t view_left, view_top, view_right, view_bottom, clip;
  // Viewport coordinates: bar i starts at left + i * width and runs between base and tops[i],
  // which may lie on either side of base.
  int16_t left, base, width;
  std::vector<int16_t> tops;
  int16_t fill = fill_solid;
};

// Gives scattered but repeatable tops within base - amplitude to base + amplitude. With wave(40,
// 200, 60), i = 0 gives 140, i = 1 gives 200 + 37 - 60 = 177, and i = 4 wraps, 148 % 121 = 27, to
// 167.
std::vector<int16_t> wave(int count, int base, int amplitude) {
  std::vector<int16_t> tops;
  for (int i = 0; i < count; ++i) tops.push_back(static_cast<int16_t>(base + (i * 37 % (2 * amplitude + 1)) - amplitude));
  return tops;
}

const BarsCase bars_cases[] = {
    {"up, down and zero height, one pixel wide", 0, 0, 639, 479, 1, 10, 50, 1, {20, 50, 80, 49, 51, 50}},
    {"four wide", 0, 0, 639, 479, 1, 100, 200, 4, wave(40, 200, 60)},
    {"three wide, cut by a viewport's sides", 103, 50, 180, 250, 1, -7, 100, 3, wave(40, 100, 120)},
    {"past every edge of the screen", 0, 0, 639, 479, 1, -5, 470, 7, {-100, 600, 479, 480, 0, -30000, 30000}},
    {"up to the right edge", 0, 0, 639, 479, 1, 630, 10, 3, {0, 400, 479, 5, 9}},
    {"taller than a byte of rows", 0, 0, 639, 479, 1, 20, 0, 2, {479, 300, 256, 255, 254, 1, 0}},
    {"more columns than one pass, beyond the screen", 0, 0, 639, 479, 1, -30, 240, 1, wave(700, 240, 230)},
    {"zero width", 0, 0, 639, 479, 1, 50, 100, 0, {60, 140, 100}},
    {"negative width", 0, 0, 639, 479, 1, 50, 100, -2, {60, 140, 100}},
    {"the empty style clears", 0, 0, 639, 479, 1, 5, 100, 2, wave(100, 100, 90), fill_empty},
    {"outside the clip", 200, 200, 260, 260, 1, 100, 30, 2, wave(30, 30, 20)},
    {"the base above the clip", 100, 100, 200, 200, 1, -10, -20, 3, wave(50, 40, 80)},
    {"the base below the clip", 100, 100, 200, 200, 1, -10, 130, 3, wave(50, 60, 80)},
    {"an unclipped viewport", 200, 200, 260, 260, 0, -150, 30, 5, wave(80, 30, 150)},
    {"no bars", 0, 0, 639, 479, 1, 0, 100, 1, {}},
};

// What the plain bar call gives for each bar, over a background of lines, so that
// pixels a bar does not cover must keep what was there.
TEST_F(Raster, BarsGiveThePixelsOfOneBarEach) {
  for (const BarsCase& c : bars_cases) {
    SCOPED_TRACE(c.what);
    auto draw = [&](bool at_once) {
      clear_screen();
      // Diagonals 9 pixels apart. They start left of the screen so that its lower left part is
      // covered too, and come before setviewport so that pixels outside the viewport also have
      // something to lose.
      for (int16_t x = -480; x < 640; x += 9) line(x, 0, static_cast<int16_t>(x + 479), 479);
      setviewport(c.view_left, c.view_top, c.view_right, c.view_bottom, c.clip);
      setfillstyle(c.fill, colour_white);
      const auto count = static_cast<int16_t>(c.tops.size());
      if (at_once) {
        bars(c.left, c.base, c.width, c.tops.data(), count);
      } else {
        for (int16_t i = 0; i < count; ++i) {
          const auto column = static_cast<int16_t>(c.left + i * c.width);
          // The right edge is inclusive, hence the - 1. At width 0 the bar runs from column 50 to
          // 49, and at -2 from 50 to 47; whatever bar does with such reversed corners is what bars
          // must match.
          bar(column, c.base, static_cast<int16_t>(column + c.width - 1), c.tops[i]);
        }
      }
      // The fill style outlives the case, so the solid one is put back after a case that used the
      // empty style.
      setfillstyle(fill_solid, colour_white);
      std::vector<uint8_t> screen;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen.push_back(headless_pixel(x, y));
      return screen;
    };
    const std::vector<uint8_t> each = draw(false), at_once = draw(true);
    // Pixels were stored row by row, so i % 640 is the column and i / 640 the row.
    for (std::size_t i = 0; i < each.size(); ++i)
      ASSERT_EQ(at_once[i], each[i]) << "at " << i % 640 << "," << i / 640;
  }
}

struct ClearExceptCase {
  const char* what;
  int16_t view_left, view_top, view_right, view_bottom;
  // Relative to the viewport, corners inclusive and in either order. In the viewport 100 to 199,
  // {90, 90, 300, 300} keeps the screen's pixels from 190 to 199 both ways.
  std::vector<ViewRect> kept;
};

const ClearExceptCase clear_except_cases[] = {
    {"nothing kept", 0, 0, 639, 479, {}},
    {"the bands of a screen", 0, 0, 639, 479,
     {{0, 0, 313, 159}, {328, 0, 639, 159}, {0, 160, 313, 319}, {326, 160, 639, 319}}},
    {"overlapping, inside another, touching and reversed", 30, 20, 300, 200,
     {{10, 10, 50, 40}, {40, 30, 90, 60}, {91, 10, 120, 60}, {200, 150, 150, 100}, {10, 10, 50, 40},
      {130, 10, 250, 90}, {140, 20, 150, 30}}},
    {"past the viewport's edges", 100, 100, 199, 199, {{-50, -50, 10, 200}, {90, 90, 300, 300}, {300, 0, 400, 50}}},
    {"the whole viewport", 100, 100, 199, 199, {{0, 0, 99, 99}}},
    {"an empty viewport", 200, 200, 100, 100, {{0, 0, 5, 5}}},
};

// Over a background of lines: kept rectangles and all beyond the viewport keep
// their pixels, the rest of the viewport is black, and the backend hears of one
// clear, as for clearviewport.
TEST_F(Raster, ClearingAllButKeptRectanglesClearsTheRest) {
  for (const ClearExceptCase& c : clear_except_cases) {
    SCOPED_TRACE(c.what);
    clear_screen();
    for (int16_t x = -480; x < 640; x += 5) line(x, 0, static_cast<int16_t>(x + 479), 479);
    std::vector<uint8_t> before;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) before.push_back(headless_pixel(x, y));
    setviewport(c.view_left, c.view_top, c.view_right, c.view_bottom, 1);
    // Empties the log after the background is drawn, so that the comparison below sees only what
    // clearviewport_except reports.
    headless_clear_log();
    clearviewport_except(c.kept.data(), static_cast<int>(c.kept.size()));
    EXPECT_EQ(headless_log(), "clear\n");
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        // For the empty viewport (left 200, right 100) this holds at each x, since x is below 200
        // or above 100; nothing may be cleared then, yet one clear is still logged.
        bool keep = x < c.view_left || x > c.view_right || y < c.view_top || y > c.view_bottom;
        for (const ViewRect& k : c.kept) {
          const int kx = x - c.view_left, ky = y - c.view_top;
          keep = keep || (kx >= std::min(k.left, k.right) && kx <= std::max(k.left, k.right) &&
                          ky >= std::min(k.top, k.bottom) && ky <= std::max(k.top, k.bottom));
        }
        ASSERT_EQ(headless_pixel(x, y), keep ? before[y * 640 + x] : 0) << "at " << x << "," << y;
      }
  }
}

// Both ends are part of the line. The clipping test reads only the top left 80 by 80 pixels, so
// pixels of a longer line beyond them would go unchecked there.
struct LineCase {
  int16_t x1, y1, x2, y2;
};

// Every octant, both axes, a point, and lines whose slope is not a simple ratio.
const LineCase lines[] = {{5, 5, 60, 5},   {60, 7, 5, 7},    {9, 3, 9, 50},    {11, 50, 11, 3},
                          {3, 3, 40, 40},  {40, 3, 3, 40},   {2, 10, 70, 33},  {70, 40, 2, 17},
                          {20, 2, 31, 70}, {31, 2, 20, 70},  {50, 50, 50, 50}, {0, 0, 79, 1},
                          {79, 0, 0, 59},  {13, 59, 77, 0}};

TEST_F(Raster, LinesIncludeBothEndsWithOnePixelPerStep) {
  for (const LineCase& c : lines) {
    clear_screen();
    line(c.x1, c.y1, c.x2, c.y2);
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    EXPECT_EQ(headless_pixel(c.x1, c.y1), 15);
    EXPECT_EQ(headless_pixel(c.x2, c.y2), 15);
    // One pixel per step along the longer axis: (2,10) to (70,33) spans 68 by 23 and lights 69
    // pixels, and a single point lights 1.
    EXPECT_EQ(lit_pixels().count, std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
  }
}

TEST_F(Raster, ClippingKeepsTheVisiblePixelsOfALine) {
  const int left = 17, top = 12, right = 44, bottom = 31;
  for (const LineCase& c : lines) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    clear_screen();
    line(c.x1, c.y1, c.x2, c.y2);
    std::vector<uint8_t> whole;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) whole.push_back(headless_pixel(x, y));

    clear_screen();
    setviewport(left, top, right, bottom, 1);
    // Subtracting the viewport's corner aims at the same screen pixels as the whole line. The
    // visible part must match it exactly, so clipping may not change the slope or the rounding: a
    // line restarted from its cut end could step to the next row at a different column.
    line(static_cast<int16_t>(c.x1 - left), static_cast<int16_t>(c.y1 - top), static_cast<int16_t>(c.x2 - left),
         static_cast<int16_t>(c.y2 - top));
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool inside = x >= left && x <= right && y >= top && y <= bottom;
        ASSERT_EQ(headless_pixel(x, y), inside ? whole[y * 80 + x] : 0) << "at " << x << "," << y;
      }
  }
}

TEST_F(Raster, LinesFarBeyondTheScreenDrawOnlyTheirVisiblePart) {
  line(-1000, 5, 3000, 5);
  EXPECT_EQ(lit_pixels().count, 640);
  clear_screen();
  // The line y = x leaves at the bottom, row 479, before it reaches the right edge, so 480 pixels
  // show.
  line(-100, -100, 1000, 1000);
  EXPECT_EQ(lit_pixels().count, 480);
  for (int i = 0; i < 480; ++i) ASSERT_EQ(headless_pixel(i, i), 15) << i;
  clear_screen();
  setviewport(100, 100, 199, 199, 1);
  // The ends are 60100 apart, more than 16 bits with a sign can hold, so the differences need a
  // wider type. Viewport x = 0 would need y = 100, just outside 0 to 99, which leaves x = 1 to 99;
  // on the screen that is (100 + x, 200 - x).
  line(-30000, 30100, 30100, -30000);  // x + y = 100 in the viewport
  EXPECT_EQ(lit_pixels().count, 99);
  for (int x = 1; x <= 99; ++x) ASSERT_EQ(headless_pixel(100 + x, 200 - x), 15) << x;
}

TEST_F(Raster, RectangleIsAnOutlineWithItsCorners) {
  rectangle(10, 10, 19, 14);
  // The box is 10 wide and 5 high; the 4 corners lie on two sides each and are taken off once: 26
  // pixels.
  EXPECT_EQ(lit_pixels().count, 2 * 10 + 2 * 5 - 4);
  EXPECT_EQ(lit_pixels(11, 11, 18, 13).count, 0);
  EXPECT_EQ(headless_pixel(19, 14), 15);
}

TEST_F(Raster, ViewportMovesTheOriginAndClipsBars) {
  setviewport(100, 50, 109, 59, 1);
  // Of -5 to 3 only 0 to 3 lies inside the viewport, 4 by 4 pixels starting at its corner on the
  // screen.
  bar(-5, -5, 3, 3);
  const PixelBox b = lit_pixels();
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.top, 50);
  EXPECT_EQ(b.count, 16);
  clearviewport();
  EXPECT_EQ(lit_pixels().count, 0);
}

TEST_F(Raster, ImagesRoundTripAndLandWithTheirTopLeftAtThePoint) {
  line(10, 10, 20, 15);
  bar(12, 16, 13, 17);
  const uint32_t size = imagesize(10, 10, 20, 17);
  void* buffer = image_alloc(size);
  ASSERT_NE(buffer, nullptr);
  // Both corners are included, so the image is 11 by 8 pixels and, placed at (300, 200), ends at
  // (310, 207).
  getimage(10, 10, 20, 17, buffer);
  std::vector<uint8_t> before;
  for (int y = 10; y <= 17; ++y)
    for (int x = 10; x <= 20; ++x) before.push_back(headless_pixel(x, y));

  // Copy mode replaces what was there, black pixels included.
  bar(300, 200, 320, 220);
  // The bar lit the whole target first, so black pixels in the image must turn lit ones off to
  // match.
  putimage(300, 200, buffer, put_copy);
  image_free(buffer);
  std::size_t i = 0;
  for (int y = 200; y <= 207; ++y)
    for (int x = 300; x <= 310; ++x) ASSERT_EQ(headless_pixel(x, y), before[i++]) << x << "," << y;
  EXPECT_EQ(headless_pixel(311, 200), 15);  // outside the image: untouched
}

TEST_F(Raster, PutImageIsClippedToTheViewport) {
  bar(0, 0, 9, 9);
  void* buffer = image_alloc(imagesize(0, 0, 9, 9));
  getimage(0, 0, 9, 9, buffer);
  clear_screen();
  setviewport(100, 100, 104, 104, 1);
  // The 10 by 10 image starts at 2 in a viewport that ends at 4, so 3 by 3 pixels remain, screen
  // columns 102 to 104.
  putimage(2, 2, buffer, put_copy);
  image_free(buffer);
  const PixelBox b = lit_pixels();
  EXPECT_EQ(b.count, 9);
  EXPECT_EQ(b.left, 102);
  EXPECT_EQ(b.right, 104);
}

TEST_F(Raster, ImageAllocationFailureCanBeInjected) {
  headless_fail_image_alloc(true);
  // The same size is asked for again below with the switch off, so a null here comes from the
  // switch and not from the size.
  EXPECT_EQ(image_alloc(imagesize(0, 1, 639, 160)), nullptr);
  headless_fail_image_alloc(false);
  void* buffer = image_alloc(imagesize(0, 1, 639, 160));
  EXPECT_NE(buffer, nullptr);
  image_free(buffer);
}

}  // namespace
