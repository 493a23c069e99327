/*
 * Opens, moves and closes the coefficient table. The moves share move_table, which either shows
 * the table shifted by a number of rows or, at an end, gives a note and beeps.
 */
#include "program/table_commands.h"

#include "display/line_editor.h"
#include "display/notes.h"
#include "table/coefficient_table.h"

void open_table(AppState& app) {
  if (!table_open(app.table, app)) {
    give_note(Note::table_no_memory);
    beep();  // no storage for the table: refused like any other command
    return;
  }
  // Set only after table_open succeeds, because the key table lets the row and page keys through
  // on this flag.
  app.table_active = true;
  table_show(app.table, app.layout, 0);
}

static void move_table(AppState& app, bool allowed, int16_t delta, Note refused) {
  if (!allowed) {
    give_note(refused);
    beep();
    return;
  }
  table_show(app.table, app.layout, delta);
}

static bool at_first_row(const AppState& app) { return app.table.top_row <= 0; }
static bool at_last_row(const AppState& app) { return app.table.top_row >= app.table.row_count() - 1; }
// One row less than a page, so that consecutive pages share a row: 20 rows give a step of 19.
static int16_t page_step(const AppState& app) { return static_cast<int16_t>(app.layout.page_rows - 1); }

void table_row_up(AppState& app) { move_table(app, !at_first_row(app), -1, Note::table_first_row); }
void table_row_down(AppState& app) { move_table(app, !at_last_row(app), 1, Note::table_last_row); }
void table_page_up(AppState& app) {
  move_table(app, !at_first_row(app), static_cast<int16_t>(-page_step(app)), Note::table_first_page);
}
void table_page_down(AppState& app) {
  move_table(app, !at_last_row(app), page_step(app), Note::table_last_page);
}

void close_table(AppState& app) {
  table_close(app.table, app.layout);
  app.table_active = false;
}
