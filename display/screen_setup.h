#pragma once
#include <cstdint>

#include "state/screen_layout.h"


// 0 when graphics are open and the layout set; else the (negative) error code,
// after its message was printed.
int16_t graphics_setup(ScreenLayout& layout);
void graphics_shutdown();
// The small stroked font, 7/6 across and char_mult_y/char_div_y down.
void select_panel_text_style(const ScreenLayout& layout);
