#pragma once
#include <cstdint>

#include "state/app_state.h"

// A band's two boxes, the same on every adapter: the signal or an approximation on
// the left, a detail on the right, and between them the gap the detail's arrow
// runs in. Their heights and the arrows' lengths come from the layout.
inline constexpr int16_t left_box_left = 0;
inline constexpr int16_t left_box_right = 313;
inline constexpr int16_t right_box_left = 326;
inline constexpr int16_t right_box_right = 639;

enum BandKind : int16_t {
  band_approximation = 0,
  band_detail = 1,
  band_input = 2,
  band_output = 3,
};

// values holds at least max(count, 1) entries.
void plot_series(const ScreenLayout& layout, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const double* values,
                 int16_t count, int16_t bar_width);
void draw_band(const AppState& app, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const double* values,
               int16_t count, int16_t level, int16_t bar_width, BandKind kind);
