// Where the page shows the screen and the view: never below the framebuffer's
// size, whole steps where a device pixel shows, boxes on whole CSS pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "frame/frame_rules.h"
#include "frame/page_layout.h"

std::ostream& operator<<(std::ostream& out, const PageLayout& l) {
  return out << (l.stacked ? "stacked " : "") << l.width << "x" << l.height << " gap " << l.gap << " whole "
             << l.across << "x" << l.down << " quantum " << l.quantum << (l.scrolls ? " scrolls" : "")
             << (l.direct ? " direct" : "");
}

namespace {

struct LayoutCase {
  const char* what;
  int area_w, area_h;
  double ratio;
  int frame_w, frame_h;
  bool view;
  PageLayout expected;
};

const LayoutCase layout_cases[] = {
    {"a laptop: 1x, not the 1.46x the space has", 1066, 700, 1, 640, 480, false,
     {false, 640, 480, 0, 640, 480, 1, false, true}},
    {"the view there: below the screen, the space scrolling", 1066, 700, 1, 640, 480, true,
     {true, 640, 480, 8, 640, 968, 1, true, true}},
    {"the view with the controls moved away: beside", 1350, 700, 1, 640, 480, true,
     {false, 640, 480, 8, 1288, 480, 1, false, true}},
    {"a large screen: 2x", 1620, 1000, 1, 640, 480, false, {false, 1280, 960, 0, 1280, 960, 1, false, true}},
    {"and with the view, both 1x beside", 1620, 1000, 1, 640, 480, true,
     {false, 640, 480, 8, 1288, 480, 1, false, true}},
    {"too small for 1x: kept, scrolling", 500, 400, 1, 640, 480, false, {false, 640, 480, 0, 640, 480, 1, true, true}},
    {"a phone: the width, drawn by the page, on whole CSS pixels", 1122, 1800, 3, 640, 480, false,
     {false, 1116, 837, 0, 1116, 837, 3, false, false}},
    {"the phone with the view below", 1122, 2100, 3, 640, 480, true,
     {true, 1116, 837, 24, 1116, 1698, 3, false, false}},
    {"a tablet: 2x, which the browser scales", 1600, 1200, 2, 640, 480, false,
     {false, 1280, 960, 0, 1280, 960, 2, false, true}},
    {"at 2.625, boxes on multiples of 8 CSS pixels", 1100, 600, 2.625, 640, 480, false,
     {false, 756, 567, 0, 756, 567, 21, false, false}},
    {"at 1.5, the nearest box above 1x in the shape", 1066, 700, 1.5, 640, 480, false,
     {false, 645, 483, 0, 645, 483, 3, false, false}},
    {"Hercules: whole columns, rows of one or two", 1066, 700, 1, 720, 348, false,
     {false, 720, 540, 0, 720, 540, 1, false, false}},
};

TEST(PageLayout, TheSizesStudentsUse) {
  for (const LayoutCase& c : layout_cases)
    EXPECT_EQ(page_layout(c.area_w, c.area_h, c.ratio, c.frame_w, c.frame_h, c.view), c.expected) << c.what;
}

// Over a sweep of spaces: whatever the space, no picture is shown below the
// framebuffer's size, a box is a whole number of CSS pixels, a picture keeps
// the shape to within a box's rounding, and one that does not scroll fits.
TEST(PageLayout, NeverBelowTheFramebufferAndAlwaysOnWholeCssPixels) {
  const ScreenShape& shape = frame_rules().setup.shape;
  for (const double ratio : {1.0, 1.25, 1.5, 2.0, 2.625, 3.0})
    for (int w = 300; w <= 4000; w += 137)
      for (int h = 300; h <= 3000; h += 151)
        for (const bool view : {false, true}) {
          const PageLayout l = page_layout(w, h, ratio, 640, 480, view);
          SCOPED_TRACE(testing::Message() << w << "x" << h << " at " << ratio << (view ? " with the view" : ""));
          ASSERT_GE(l.width, 640);
          ASSERT_GE(l.height, 480);
          EXPECT_EQ(l.width % l.quantum, 0);
          EXPECT_EQ(l.height % l.quantum, 0);
          EXPECT_LE(4 * std::abs(l.height - shape.height_for(l.width)), l.quantum);
          if (!l.scrolls) {
            EXPECT_LE(l.across, w);
            EXPECT_LE(l.down, h);
          }
          // Where a device pixel shows, every column is as wide as the next.
          if (ratio < 2 && l.quantum == 1) {
            EXPECT_EQ(l.width % 640, 0);
          }
        }
}

TEST(PageLayout, QuantumIsTheSmallestWholeRunOfCssPixels) {
  EXPECT_EQ(layout_quantum(1), 1);
  EXPECT_EQ(layout_quantum(2), 2);
  EXPECT_EQ(layout_quantum(3), 3);
  EXPECT_EQ(layout_quantum(1.5), 3);
  EXPECT_EQ(layout_quantum(2.625), 21);
}

}  // namespace
