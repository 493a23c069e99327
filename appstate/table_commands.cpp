/*
 * Opens, scrolls and closes the coefficient table held in the app state. The four moves share one
 * helper, which beeps at either end and otherwise passes a signed row delta on. table_active is
 * set only once the table has its storage.
 */
#include "appstate/table_commands.h"

#include "display/line_editor.h"
#include "table/coefficient_table.h"

void open_table(AppState& app) {
  if (!table_open(app.table, app)) {
    beep();  // no storage for the table: refused like any other command
    return;
  }
  app.table_active = true;
  table_show(app.table, app.layout, 0);
}

static void move_table(AppState& app, bool allowed, int16_t delta) {
  if (!allowed) {
    beep();
    return;
  }
  table_show(app.table, app.layout, delta);
}

static bool at_first_row(const AppState& app) { return app.table.top_row <= 0; }
// The last row may stand at the top: with 100 rows, moving down is refused from top_row 99.
static bool at_last_row(const AppState& app) { return app.table.top_row >= app.table.row_count() - 1; }
// One row less than a page, so 20 rows give a step of 19.
static int16_t page_step(const AppState& app) { return static_cast<int16_t>(app.layout.page_rows - 1); }

void table_row_up(AppState& app) { move_table(app, !at_first_row(app), -1); }
void table_row_down(AppState& app) { move_table(app, !at_last_row(app), 1); }
void table_page_up(AppState& app) { move_table(app, !at_first_row(app), static_cast<int16_t>(-page_step(app))); }
void table_page_down(AppState& app) { move_table(app, !at_last_row(app), page_step(app)); }

void close_table(AppState& app) {
  table_close(app.table, app.layout);
  app.table_active = false;
}
