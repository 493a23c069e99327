#pragma once

#include "platform/graphics.h"
#include "state/app_state.h"

// What draw_panel clears before it draws. It stops at the band's last row: one row
// further would take the top of the peak label of the band below, which is not
// drawn again.
ViewRect panel_area(const ScreenLayout& layout);
void draw_panel(const AppState& app);
