#include "display/levels_view.h"

#include <cstdio>

#include "display/band.h"
#include "display/clear_area.h"
#include "display/panel.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "state/app_state.h"

namespace {

// View level 0 is the current side's signal with the panel beside it; view level
// j is pyramid level j - 1, its approximation on the left and its detail on the right.
void draw_view_level(const AppState& app, int16_t level, int16_t y1, int16_t y2) {
  const TransformSide& side = current_side(app);
  if (level == 0) {
    draw_band(app, left_box_left, y1, left_box_right, y2, side.signal, app.signal_length, 0, 1,
              app.side == Side::decomposition ? band_input : band_output);
    draw_panel(app);
    return;
  }
  const LevelBands& bands = side.pyramid.bands[level - 1];
  const int16_t count = static_cast<int16_t>(app.signal_length >> level);
  const int16_t bar_width = static_cast<int16_t>(1 << level);
  draw_band(app, left_box_left, y1, left_box_right, y2, bands.approximation, count, level, bar_width, band_approximation);
  draw_band(app, right_box_left, y1, right_box_right, y2, bands.detail, count, level, bar_width, band_detail);
}

void clear_rows(int16_t top, int16_t bottom) { clear_area(left_box_left, top, right_box_right, bottom); }

void move_band(const ScreenLayout& layout, int16_t source_top, int16_t destination_top, void* buffer) {
  const int16_t source_bottom = static_cast<int16_t>(source_top + layout.band_height - 1);
  getimage(left_box_left, source_top, right_box_right, source_bottom, buffer);
  clear_rows(source_top, source_bottom);
  putimage(0, destination_top, buffer, put_copy);
}

}  // namespace

void draw_levels(const AppState& app) {
  const ScreenLayout& layout = app.layout;
  // Each band clears its boxes, or its box and the panel, before it draws, and
  // nothing reads them before: the viewport's clear leaves them to it.
  ViewRect boxes[6];
  int count = 0;
  for (int16_t k = 0; k < 3 && app.top_level + k <= app.levels; ++k) {
    const int16_t y1 = static_cast<int16_t>(k * layout.band_height);
    const int16_t y2 = static_cast<int16_t>(y1 + layout.band_extent);
    boxes[count++] = {left_box_left, y1, left_box_right, y2};
    boxes[count++] = app.top_level + k == 0 ? panel_area(layout) : ViewRect{right_box_left, y1, right_box_right, y2};
  }
  clearviewport_except(boxes, count);
  for (int16_t k = 0; k < 3; ++k) {
    const int16_t level = static_cast<int16_t>(app.top_level + k);
    if (level > app.levels) break;
    const int16_t y1 = static_cast<int16_t>(k * layout.band_height);
    draw_view_level(app, level, y1, static_cast<int16_t>(y1 + layout.band_extent));
  }
}

// The two bands that stay in view are moved as images, not drawn again.
bool shift_bands(const ScreenLayout& layout, Scroll direction) {
  const int16_t b = layout.band_height;
  void* buffer = image_alloc(imagesize(left_box_left, 1, right_box_right, b));
  if (buffer == nullptr) return false;
  if (direction == Scroll::up) {
    move_band(layout, b, static_cast<int16_t>(2 * b), buffer);
    move_band(layout, 0, b, buffer);
  } else {
    move_band(layout, b, 0, buffer);
    move_band(layout, static_cast<int16_t>(2 * b), b, buffer);
  }
  image_free(buffer);
  return true;
}

void ScrollGraph(const AppState& app, int16_t level, Scroll direction) {
  const ScreenLayout& layout = app.layout;
  if (!shift_bands(layout, direction)) {
    closegraph();
    std::printf("Memory allocation failure during ScrollGraph\n");
    std::fflush(stdout);
    machine_exit(1);
  }
  int16_t y1 = 0;
  int16_t y2 = layout.band_extent;
  if (direction == Scroll::down) {
    y1 = static_cast<int16_t>(layout.max_y - (layout.band_extent + layout.bottom_margin));
    y2 = static_cast<int16_t>(layout.max_y - layout.bottom_margin);
  }
  if (level == 0) {
    clear_rows(0, layout.band_extent);
    draw_view_level(app, 0, 0, layout.band_extent);
  } else if (level <= app.levels) {
    draw_view_level(app, level, y1, y2);
  }
}
