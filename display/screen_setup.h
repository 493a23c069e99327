#pragma once
#include <cstdint>

// Pixel geometry of the detected adapter; all 0 until graphics_setup writes it.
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

extern ScreenLayout layout;

// 0 when graphics are open and the layout set; else the (negative) error code,
// after its message was printed.
int16_t graphics_setup();
void graphics_shutdown();
// The small stroked font, 7/6 across and char_mult_y/char_div_y down.
void select_panel_text_style();
