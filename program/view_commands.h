#pragma once

#include "state/app_state.h"

// The commands of the level view and the mode; each runs once the key table's
// conditions for its key hold.
void execute_transform(AppState& app);
void copy_other_side(AppState& app);
void zero_current_side(AppState& app);
void toggle_side(AppState& app);
void toggle_help(AppState& app);
void switch_help_page(AppState& app);
void request_quit(AppState& app);
void scroll_up(AppState& app);
void scroll_down(AppState& app);
