#include <cstdio>

#include "display/band.h"
#include "display/clear_area.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "state/app_state.h"

namespace {

// A point of an arrow: x, and y below the band's top.
struct ArrowPoint {
  int16_t x, dy;
};

// Captions stand right-justified this far left of the box's right edge.
constexpr int16_t caption_inset = 23;
constexpr int16_t detail_caption_inset = 39;  // "DETAIL LEVEL", before the level's number
// The approximation's arrow runs down the left box near its right edge, its barbs
// this far to either side; the detail's arrow crosses the gap between the boxes.
constexpr int16_t approximation_arrow_x = 300;
constexpr int16_t barb_spread = 5;
constexpr int16_t gap_right = 324;
constexpr int16_t detail_arrow_top_x = 315;
constexpr int16_t detail_arrow_bottom_x = 322;

// The head sits at the lower end while decomposing and at the upper end while
// reconstructing; the caller gives the barbs for the present side.
void draw_arrow(const AppState& app, int16_t y1, ArrowPoint top, ArrowPoint bottom, ArrowPoint barb_1, ArrowPoint barb_2) {
  auto y = [y1](ArrowPoint p) { return static_cast<int16_t>(y1 + p.dy); };
  line(top.x, y(top), bottom.x, y(bottom));
  const ArrowPoint tip = app.side == Side::decomposition ? bottom : top;
  line(tip.x, y(tip), barb_1.x, y(barb_1));
  line(tip.x, y(tip), barb_2.x, y(barb_2));
}

void draw_approximation_arrow(const AppState& app, int16_t y1) {
  const ScreenLayout& layout = app.layout;
  const bool down = app.side == Side::decomposition;
  const int16_t barb = down ? layout.barb_c : layout.barb_b;
  constexpr int16_t x = approximation_arrow_x;
  draw_arrow(app, y1, {x, 0}, {x, layout.arrow_length}, {x + barb_spread, barb}, {x - barb_spread, barb});
}

// Drawn in the gap between the two boxes, which no box clears, so it clears it.
void draw_detail_arrow(const AppState& app, int16_t y1) {
  const ScreenLayout& layout = app.layout;
  clear_area(left_box_right, y1, gap_right, static_cast<int16_t>(y1 + layout.arrow_length));
  const bool down = app.side == Side::decomposition;
  draw_arrow(app, y1, {detail_arrow_top_x, 0}, {detail_arrow_bottom_x, layout.arrow_length},
             down ? ArrowPoint{gap_right, layout.barb_c} : ArrowPoint{detail_arrow_bottom_x, layout.barb_a},
             down ? ArrowPoint{detail_arrow_top_x, layout.barb_d} : ArrowPoint{left_box_right, layout.barb_b});
}

}  // namespace

void draw_band(const AppState& app, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const double* values,
               int16_t count, int16_t level, int16_t bar_width, BandKind kind) {
  const ScreenLayout& layout = app.layout;
  plot_series(layout, x1, y1, x2, y2, values, count, bar_width);

  settextjustify(justify_right, justify_top);
  const int16_t caption_x = static_cast<int16_t>(x2 - caption_inset);
  const int16_t caption_y = static_cast<int16_t>(y2 - layout.text_height);
  switch (kind) {
    case band_approximation:
      outtextxy(caption_x, caption_y,
                level == app.levels ? "APPROXIMATION LEVEL 0" : "INTERMEDIATE APPROXIMATION");
      draw_approximation_arrow(app, y1);
      break;
    case band_detail: {
      char number[8];
      std::snprintf(number, sizeof number, "%d", app.levels - level);
      outtextxy(caption_x, caption_y, number);
      outtextxy(static_cast<int16_t>(x2 - detail_caption_inset), caption_y, "DETAIL LEVEL");
      draw_detail_arrow(app, y1);
      break;
    }
    case band_input:
      outtextxy(caption_x, caption_y, "INPUT");
      break;
    case band_output:
      outtextxy(caption_x, caption_y, "OUTPUT");
      break;
  }
  settextjustify(justify_left, justify_top);
}
