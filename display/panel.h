#pragma once

#include "state/app_state.h"


void draw_panel(const AppState& app);
