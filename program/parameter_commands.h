#pragma once

#include "state/app_state.h"

enum class Angle { alpha, beta };

// A and B: the current side's angle, within -pi..pi.
void enter_angle(AppState& app, Angle which);
// L: the number of levels of both sides.
void enter_levels(AppState& app);
// P: zero the detail of the finest levels of the reconstruction side.
void enter_prune_depth(AppState& app);
