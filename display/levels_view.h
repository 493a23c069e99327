#pragma once
#include <cstdint>

void draw_levels();
// Scrolls the view one band; `level` is the band that comes into view.
void ScrollGraph(int16_t level, int16_t levels, int16_t expose_top);
// 1 when the bands were moved, 0 when the scroll buffer could not be had.
int16_t shift_bands(int16_t expose_top);
