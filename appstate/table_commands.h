/*
 * Declares the commands that open, scroll and close the coefficient table.
 */
#pragma once

void open_table();
void table_row_up();
void table_row_down();
void table_page_up();
void table_page_down();
void close_table();
