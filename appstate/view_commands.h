#pragma once

// The commands of the level view and the mode; each runs once the key table's
// conditions for its key hold.
void execute_transform();
void copy_other_side();
void zero_current_side();
void toggle_side();
void toggle_help();
void switch_help_page();
void request_quit();
void scroll_up();
void scroll_down();
