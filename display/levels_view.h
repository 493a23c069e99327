#pragma once
#include <cstdint>

#include "state/app_state.h"

void draw_levels(const AppState& app);
// Scrolls the view one band; `level` is the band that comes into view.
void ScrollGraph(const AppState& app, int16_t level, int16_t expose_top);
// 1 when the bands were moved, 0 when the scroll buffer could not be had.
int16_t shift_bands(const ScreenLayout& layout, int16_t expose_top);
