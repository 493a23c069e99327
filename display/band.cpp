#include <cstdio>

#include "appstate/app_state.h"
#include "display/band.h"
#include "display/graphics.h"
#include "display/screen_setup.h"

namespace {

// The arrows point down while decomposing and up while reconstructing.
void draw_approximation_arrow(int16_t y1) {
  const int16_t bottom = static_cast<int16_t>(y1 + layout.arrow_length);
  line(300, y1, 300, bottom);
  if (app.recon_mode == 0) {
    line(300, bottom, 305, static_cast<int16_t>(y1 + layout.barb_c));
    line(300, bottom, 295, static_cast<int16_t>(y1 + layout.barb_c));
  } else {
    line(300, y1, 305, static_cast<int16_t>(y1 + layout.barb_b));
    line(300, y1, 295, static_cast<int16_t>(y1 + layout.barb_b));
  }
}

// Drawn in the gap between the two boxes, which no box clears, so it clears it.
void draw_detail_arrow(int16_t y1) {
  const int16_t bottom = static_cast<int16_t>(y1 + layout.arrow_length);
  setfillstyle(fill_empty, 0);
  bar(313, y1, 324, bottom);
  setfillstyle(fill_solid, colour_white);
  line(315, y1, 322, bottom);
  if (app.recon_mode == 0) {
    line(322, bottom, 324, static_cast<int16_t>(y1 + layout.barb_c));
    line(322, bottom, 315, static_cast<int16_t>(y1 + layout.barb_d));
  } else {
    line(315, y1, 322, static_cast<int16_t>(y1 + layout.barb_a));
    line(315, y1, 313, static_cast<int16_t>(y1 + layout.barb_b));
  }
}

}  // namespace

void draw_band(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const double* values,
               int16_t count, int16_t level, int16_t bar_width, BandKind kind) {
  plot_series(x1, y1, x2, y2, values, count, bar_width);

  settextjustify(justify_right, justify_top);
  const int16_t caption_x = static_cast<int16_t>(x2 - 23);
  const int16_t caption_y = static_cast<int16_t>(y2 - layout.text_height);
  switch (kind) {
    case band_approximation:
      outtextxy(caption_x, caption_y,
                level == app.levels ? "APPROXIMATION LEVEL 0" : "INTERMEDIATE APPROXIMATION");
      draw_approximation_arrow(y1);
      break;
    case band_detail: {
      char number[8];
      std::snprintf(number, sizeof number, "%d", app.levels - level);
      outtextxy(caption_x, caption_y, number);
      outtextxy(static_cast<int16_t>(x2 - 39), caption_y, "DETAIL LEVEL");
      draw_detail_arrow(y1);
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
