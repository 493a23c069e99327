#pragma once
#include <cstdint>

#include "state/app_state.h"

// Where the table's columns start, left to right: the level, the element, the
// decomposition side's value and detail, the reconstruction side's value and detail.
inline constexpr int16_t table_column_x[] = {8, 40, 96, 240, 376, 512};

// Takes a snapshot of both sides into `table`, at the first row of the level the
// top band shows, and selects the table's font; false, with nothing changed, when
// the storage cannot be had.
bool table_open(TableView& table, const AppState& app);
// Moves the first row shown by `delta`, kept within the rows, and draws the page.
void table_show(TableView& table, const ScreenLayout& layout, int16_t delta);
// Releases the rows and selects the panel's font again.
void table_close(TableView& table, const ScreenLayout& layout);
