#pragma once
#include <cstdint>

#include "state/app_state.h"

// Takes a snapshot of both sides into `table`, at the first row of the level the
// top band shows, and selects the table's font; false, with nothing changed, when
// the storage cannot be had.
bool table_open(TableView& table, const AppState& app);
// Moves the first row shown by `delta`, kept within the rows, and draws the page.
void table_show(TableView& table, const ScreenLayout& layout, int16_t delta);
// Releases the rows and selects the panel's font again.
void table_close(TableView& table, const ScreenLayout& layout);
