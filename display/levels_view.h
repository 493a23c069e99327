#pragma once
#include <cstdint>

#include "state/app_state.h"

void draw_levels(const AppState& app);
// Scrolls the view one band; `level` is the band that comes into view.
// PgUp scrolls up, bringing a band in at the top; PgDn brings one in at the bottom.
enum class Scroll : int8_t { up, down };

void ScrollGraph(const AppState& app, int16_t level, Scroll direction);
// False when the scroll buffer could not be had and nothing moved.
bool shift_bands(const ScreenLayout& layout, Scroll direction);
