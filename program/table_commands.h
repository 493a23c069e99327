/*
 * Commands for the coefficient table; open_table must succeed before the others run.
 */
#pragma once

#include "state/app_state.h"

void open_table(AppState& app);
void table_row_up(AppState& app);
void table_row_down(AppState& app);
void table_page_up(AppState& app);
void table_page_down(AppState& app);
void close_table(AppState& app);
