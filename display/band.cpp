#include <cstdio>

#include "display/band.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "state/app_state.h"

namespace {

// A point of an arrow: x, and y below the band's top.
struct ArrowPoint {
  int16_t x, dy;
};

// The head sits at the lower end while decomposing and at the upper end while
// reconstructing; the caller gives the barbs for the present side.
void draw_arrow(const AppState& app, int16_t y1, ArrowPoint top, ArrowPoint bottom, ArrowPoint barb_1, ArrowPoint barb_2) {
  auto y = [y1](ArrowPoint p) { return static_cast<int16_t>(y1 + p.dy); };
  line(top.x, y(top), bottom.x, y(bottom));
  const ArrowPoint tip = app.recon_mode == 0 ? bottom : top;
  line(tip.x, y(tip), barb_1.x, y(barb_1));
  line(tip.x, y(tip), barb_2.x, y(barb_2));
}

void draw_approximation_arrow(const AppState& app, int16_t y1) {
  const ScreenLayout& layout = app.layout;
  const bool down = app.recon_mode == 0;
  const int16_t barb = down ? layout.barb_c : layout.barb_b;
  draw_arrow(app, y1, {300, 0}, {300, layout.arrow_length}, {305, barb}, {295, barb});
}

// Drawn in the gap between the two boxes, which no box clears, so it clears it.
void draw_detail_arrow(const AppState& app, int16_t y1) {
  const ScreenLayout& layout = app.layout;
  setfillstyle(fill_empty, 0);
  bar(313, y1, 324, static_cast<int16_t>(y1 + layout.arrow_length));
  setfillstyle(fill_solid, colour_white);
  const bool down = app.recon_mode == 0;
  draw_arrow(app, y1, {315, 0}, {322, layout.arrow_length},
             down ? ArrowPoint{324, layout.barb_c} : ArrowPoint{322, layout.barb_a},
             down ? ArrowPoint{315, layout.barb_d} : ArrowPoint{313, layout.barb_b});
}

}  // namespace

void draw_band(const AppState& app, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const double* values,
               int16_t count, int16_t level, int16_t bar_width, BandKind kind) {
  const ScreenLayout& layout = app.layout;
  plot_series(layout, x1, y1, x2, y2, values, count, bar_width);

  settextjustify(justify_right, justify_top);
  const int16_t caption_x = static_cast<int16_t>(x2 - 23);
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
      outtextxy(static_cast<int16_t>(x2 - 39), caption_y, "DETAIL LEVEL");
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
