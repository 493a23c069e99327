/*
 * Draws value series and whole bands on the headless screen and checks bar heights and directions,
 * the peak behind the scale, the labels, and the strips the texts must stay in. The series cases
 * run on four adapters, with peak heights and centre lines given as plain numbers, so a changed
 * layout or scale shows up. The remaining band case runs on one adapter and checks captions by
 * position and justification.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "display/band.h"
#include "display_support.h"
#include "state/app_state.h"

namespace {

using namespace display_test;

bool any_lit(int x0, int x1, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (pixel(x, y) != 0) return true;
  return false;
}

struct AdapterGeometry {
  int16_t adapter;
  int peak_height;  // bar of a value equal to the peak
  int mid;          // centre line, below the band's top
};

void PrintTo(const AdapterGeometry& g, std::ostream* out) { *out << adapter_name(g.adapter); }

class SeriesGraphTest : public ::testing::TestWithParam<AdapterGeometry> {
 protected:
  AppState app;
  void SetUp() override {
    start_machine(GetParam().adapter, app.layout);
    headless_clear_log();
  }
  int mid() const { return GetParam().mid; }

  // Column x is lit exactly from row `from` to row `to` (in either order) in the box.
  void expect_bar(int x, int from, int to) const {
    const int top = std::min(from, to), bottom = std::max(from, to);
    // Rows grow downward, so a positive bar runs from mid() - h to mid(). The loop stays inside
    // the box's frame lines, which are lit whatever the values are.
    for (int y = app.layout.cell_height + 1; y < app.layout.band_extent - app.layout.cell_height; ++y)
      EXPECT_EQ(pixel(x, y), (y >= top && y <= bottom) ? 15 : 0) << "column " << x << " row " << y;
  }
  std::vector<DrawnText> labels(const char* peak, const char* negative) const {
    // The series is drawn in a band starting at y 0, which puts the upper label at y -1.
    return {{0, -1, peak}, {0, app.layout.band_extent - app.layout.text_height, negative}};
  }
};

TEST_P(SeriesGraphTest, PeakFillsTheScaleBothWays) {
  const double values[] = {2.5, -2.5, 0.0, 1e-3};
  // Column 0 is the frame, so the first value lands on column 1. On VGA, 2.5 lights rows 24 to 79
  // and -2.5 rows 79 to 134, while 1e-3 comes to about 0.02 of a row.
  plot_series(app.layout, 0, 0, 313, app.layout.band_extent, values, 4, 1);
  const int h = GetParam().peak_height;
  expect_bar(1, mid() - h, mid());
  expect_bar(2, mid(), mid() + h);
  expect_bar(3, mid(), mid());
  expect_bar(4, mid(), mid());  // too small for a pixel: truncated to the centre line
  expect_bar(5, mid(), mid());  // beyond the values: only the centre line
  for (int x = 0; x <= 313; ++x) EXPECT_EQ(pixel(x, mid()), 15) << x;
  EXPECT_EQ(drawn_texts(), labels(" 2.5000e+00", "-2.5000e+00"));
}

TEST_P(SeriesGraphTest, WideBarsAndTruncationTowardZero) {
  const double values[] = {-1.0, 0.5};
  plot_series(app.layout, 0, 0, 313, app.layout.band_extent, values, 2, 4);
  const int h = GetParam().peak_height;
  const double scale = ((app.layout.band_extent - app.layout.plot_margin) / 2) * 0.95;
  // On VGA a full bar is 55 rows and half the scale is at least 27.5, which the cast cuts to 27
  // where rounding would give 28.
  const int half = static_cast<int>(0.5 * scale);
  for (int x = 1; x <= 4; ++x) expect_bar(x, mid(), mid() + h);
  for (int x = 5; x <= 8; ++x) expect_bar(x, mid(), mid() - half);
  expect_bar(9, mid(), mid());
}

TEST_P(SeriesGraphTest, AllZeroScalesByOne) {
  // A peak of zero cannot serve as a divisor; 1 takes its place, as the labels show.
  const double values[] = {0.0, 0.0, 0.0};
  plot_series(app.layout, 0, 0, 313, app.layout.band_extent, values, 3, 1);
  for (int x = 1; x <= 3; ++x) expect_bar(x, mid(), mid());
  EXPECT_EQ(drawn_texts(), labels(" 1.0000e+00", "-1.0000e+00"));
}

TEST_P(SeriesGraphTest, NoValuesStillLabelsTheFirst) {
  const double values[] = {-3.5};
  // With a count of 0 the label still comes from values[0], so the pointer must lead to at least
  // one value.
  plot_series(app.layout, 0, 0, 313, app.layout.band_extent, values, 0, 1);
  expect_bar(1, mid(), mid());
  EXPECT_EQ(drawn_texts(), labels(" 3.5000e+00", "-3.5000e+00"));
}

TEST_P(SeriesGraphTest, ValuesThatDoNotFitAreCutAndLeftOutOfThePeak) {
  // Ten columns inside: five bars of width 2 fit, the sixth value does not.
  const double values[] = {1.0, 1.0, 1.0, 1.0, 1.0, 100.0};
  // If 100.0 counted towards the peak, the five bars would shrink to a hundredth of their height,
  // less than one row, and the label would read 1.0000e+02.
  plot_series(app.layout, 0, 0, 11, app.layout.band_extent, values, 6, 2);
  const int h = GetParam().peak_height;
  for (int x = 1; x <= 10; ++x) expect_bar(x, mid() - h, mid());
  EXPECT_EQ(drawn_texts(), labels(" 1.0000e+00", "-1.0000e+00"));
}

TEST_P(SeriesGraphTest, NonFiniteValuesDrawNoBar) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {inf, 1.0, std::nan("")};
  plot_series(app.layout, 0, 0, 313, app.layout.band_extent, values, 3, 1);
  // The finite 1.0 is checked too: beside an infinite value it gets no bar either.
  for (int x = 1; x <= 3; ++x) expect_bar(x, mid(), mid());
}

// The peak labels and the captions keep to the strips above and below the box:
// nothing reaches the band above or below, or the rows next to the box's frame.
TEST_P(SeriesGraphTest, LabelsAndCaptionsKeepToTheirStrips) {
  init_state(app);
  const ScreenLayout& layout = app.layout;
  // The second band position leaves room above and below in which stray pixels would show.
  const int16_t y1 = layout.band_height, y2 = static_cast<int16_t>(y1 + layout.band_extent);
  const double values[] = {-123.456e-7, 0.5};
  for (BandKind kind : {band_approximation, band_detail, band_input}) {
    SCOPED_TRACE(kind);
    // Without this, pixels left by the previous kind would count for the next.
    clearviewport();
    draw_band(app, 0, y1, 313, y2, values, 2, 1, 2, kind);
    EXPECT_FALSE(any_lit(0, 639, 0, y1 - 1)) << "the band above";
    EXPECT_FALSE(any_lit(0, 639, y2 + 1, layout.max_y)) << "the band below";
    EXPECT_FALSE(any_lit(0, 312, y1 + layout.cell_height - 1, y1 + layout.cell_height - 1)) << "above the box";
    EXPECT_FALSE(any_lit(0, 312, y2 - layout.cell_height + 1, y2 - layout.cell_height + 1)) << "below the box";
    EXPECT_TRUE(any_lit(0, 312, y1, y1 + layout.cell_height - 2)) << "the peak label";
    EXPECT_TRUE(any_lit(200, 312, y2 - layout.cell_height + 2, y2)) << "the caption";
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, SeriesGraphTest,
                         ::testing::Values(AdapterGeometry{adapter_cga, 20, 32},
                                           AdapterGeometry{adapter_ega_mono, 38, 57},
                                           AdapterGeometry{adapter_hercules, 38, 57},
                                           AdapterGeometry{adapter_vga, 55, 79}),
                         [](const auto& instance) { return std::string(adapter_name(instance.param.adapter)); });

class BandTest : public ::testing::Test {
 protected:
  AppState app;
  void SetUp() override {
    start_machine(adapter_vga, app.layout);
    init_state(app);
    y1 = app.layout.band_height;
    y2 = static_cast<int16_t>(y1 + app.layout.band_extent);
    caption_y = y2 - app.layout.text_height;
  }
  std::vector<DrawnText> captions() const {
    std::vector<DrawnText> texts;
    // The negative peak labels share this line and start at a box's left edge, x 0 or 326, so
    // those positions are left out.
    for (const DrawnText& t : drawn_texts())
      if (t.y == caption_y && t.x != 0 && t.x != 326) texts.push_back(t);
    return texts;
  }
  int16_t y1 = 0, y2 = 0;
  int caption_y = 0;
  const double values[2] = {1.0, -1.0};
};

TEST_F(BandTest, CaptionsStandRightJustifiedInTheBottomStrip) {
  struct Case {
    int16_t x1, x2, level;
    BandKind kind;
    std::vector<DrawnText> expected;
  };
  // The rightmost caption text ends 290 pixels from the box's left edge: 326 + 290 = 616 for the
  // level number. With the 3 levels init_state sets, level 3 is labelled 0 and level 1 is labelled
  // 2.
  const Case cases[] = {
      {0, 313, 3, band_approximation, {{290, caption_y, "APPROXIMATION LEVEL 0"}}},
      {0, 313, 1, band_approximation, {{290, caption_y, "INTERMEDIATE APPROXIMATION"}}},
      {326, 639, 3, band_detail, {{616, caption_y, "0"}, {600, caption_y, "DETAIL LEVEL"}}},
      {326, 639, 1, band_detail, {{616, caption_y, "2"}, {600, caption_y, "DETAIL LEVEL"}}},
      {0, 313, 0, band_input, {{290, caption_y, "INPUT"}}},
      {0, 313, 0, band_output, {{290, caption_y, "OUTPUT"}}},
  };
  for (const Case& c : cases) {
    headless_clear_log();
    draw_band(app, c.x1, y1, c.x2, y2, values, 2, c.level, 2, c.kind);
    EXPECT_EQ(captions(), c.expected) << "kind " << c.kind << " level " << c.level;
  }
  // Left justification is back: a text drawn now starts at its x.
  outtextxy(100, 10, "X");
  // Right justification would put the X to the left of x 100. These rows lie above the band, so
  // the drawings before do not light them.
  EXPECT_FALSE(any_lit(0, 99, 0, 40));
  EXPECT_TRUE(any_lit(100, 120, 0, 40));
}

}  // namespace
