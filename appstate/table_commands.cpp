#include "appstate/table_commands.h"

#include "display/line_editor.h"
#include "display/notes.h"
#include "display/screen_setup.h"
#include "state/app_state.h"
#include "table/coefficient_table.h"

void open_table() {
  table_open(app.decomposition.signal, app.reconstruction.signal, app.decomposition.pyramid,
             app.reconstruction.pyramid);
  if (app.table_active == 0) {
    give_note(Note::table_no_memory);
    beep();  // no storage for the table: refused like any other command
    return;
  }
  table_show(0);
}

static bool at_first_row() { return table_view.top_row <= 0; }
static bool at_last_row() { return table_view.top_row >= table_view.row_count() - 1; }

static void move_table(bool allowed, int16_t delta, Note refused) {
  if (!allowed) {
    give_note(refused);
    beep();
    return;
  }
  table_show(delta);
}

void table_row_up() { move_table(!at_first_row(), -1, Note::table_first_row); }
void table_row_down() { move_table(!at_last_row(), 1, Note::table_last_row); }
void table_page_up() {
  move_table(!at_first_row(), static_cast<int16_t>(-(layout.page_rows - 1)), Note::table_first_page);
}
void table_page_down() {
  move_table(!at_last_row(), static_cast<int16_t>(layout.page_rows - 1), Note::table_last_page);
}

void close_table() { table_close(); }
