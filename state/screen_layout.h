#pragma once
#include <cstdint>

// Pixel geometry of the detected adapter; all 0 until screen setup writes it.
struct ScreenLayout {
  int16_t panel_row[8];
  int16_t band_height;
  int16_t band_extent;
  int16_t plot_margin;
  int16_t cell_height;
  int16_t text_height;
  int16_t arrow_length;
  int16_t barb_a, barb_b, barb_c, barb_d;
  int16_t char_mult_y, char_div_y;
  int16_t max_y;
  int16_t page_rows;
  int16_t bottom_margin;
};
