/*
 * Maps a key to a command through a table of rows, each holding the conditions under which it may
 * run. handle_key splits the key code, runs the first matching row whose conditions hold and then
 * redraws what the row names. A key may have several rows, such as Esc with the table closed or
 * open. When no row can run, the user gets a note and one or two beeps.
 */
#include "program/key_table.h"

#include <cctype>
#include <optional>

#include "program/file_commands.h"
#include "program/parameter_commands.h"
#include "program/program.h"
#include "program/table_commands.h"
#include "program/view_commands.h"
#include "display/levels_view.h"
#include "display/line_editor.h"
#include "display/notes.h"
#include "display/panel.h"
#include "platform/graphics.h"
#include "state/app_state.h"

namespace {

constexpr uint8_t esc = 27;
// PC scan codes, found in the key's high byte when its low byte is 0.
constexpr uint8_t scan_f1 = 0x3B, scan_up = 0x48, scan_pgup = 0x49, scan_down = 0x50,
                  scan_pgdn = 0x51;

// A row's command takes only the state, so the angle is fixed in these two wrappers.
void set_alpha(AppState& app) { enter_angle(app, Angle::alpha); }
void set_beta(AppState& app) { enter_angle(app, Angle::beta); }

using enum Top;
using enum Help;
using enum OnSide;
using enum Table;
using enum Redraw;

// key, scan code, top 0, help page, side, table, command, drawn afterwards
constexpr KeyRow rows[] = {
    {'A', 0, zero, parameters, any_side, closed, set_alpha, panel},
    {'B', 0, zero, parameters, any_side, closed, set_beta, panel},
    {'C', 0, any_top, parameters, any_side, closed, copy_other_side, level_view},
    {'E', 0, any_top, parameters, any_side, closed, execute_transform, level_view},
    {'I', 0, zero, parameters, decomposition, closed, read_input_signal, level_view},
    {'L', 0, zero, parameters, any_side, closed, enter_levels, level_view},
    {'M', 0, zero, help_pages, any_side, closed, switch_help_page, panel},
    {'O', 0, zero, parameters, reconstruction, closed, write_output_signal, panel},
    {'P', 0, zero, parameters, reconstruction, closed, enter_prune_depth, level_view},
    {'R', 0, zero, parameters, reconstruction, closed, read_coefficients, level_view},
    {'T', 0, any_top, any_page, any_side, closed, toggle_side, level_view},
    {'V', 0, any_top, parameters, any_side, closed, open_table, by_command},
    {'W', 0, zero, parameters, decomposition, closed, write_coefficients, panel},
    {'Z', 0, any_top, parameters, any_side, closed, zero_current_side, level_view},
    {0, scan_f1, zero, any_page, any_side, closed, toggle_help, panel},
    {esc, 0, any_top, any_page, any_side, closed, request_quit, nothing},
    {esc, 0, any_top, any_page, any_side, open, close_table, level_view},
    {0, scan_pgup, any_top, any_page, any_side, closed, scroll_up, by_command},
    {0, scan_pgup, any_top, any_page, any_side, open, table_page_up, by_command},
    {0, scan_pgdn, any_top, any_page, any_side, closed, scroll_down, by_command},
    {0, scan_pgdn, any_top, any_page, any_side, open, table_page_down, by_command},
    {0, scan_up, any_top, any_page, any_side, open, table_row_up, by_command},
    {0, scan_down, any_top, any_page, any_side, open, table_row_down, by_command},
};

// The first of the row's conditions that the mode does not meet, as the note that
// explains it; nothing when the row holds. The order is the one a user would put
// things right in: close the table, scroll back up, show the page, switch sides.
std::optional<Note> unmet(const AppState& app, const KeyRow& row) {
  if (row.table == closed && app.table_active) return Note::needs_table_closed;
  if (row.table == open && !app.table_active) return Note::needs_table_open;
  if (row.top == zero && app.top_level != 0) return Note::needs_top_band;
  if (row.help == parameters && app.help_page != 0) return Note::needs_parameter_page;
  if (row.help == help_pages && app.help_page != 1 && app.help_page != 2) return Note::needs_help_page;
  if (row.side == decomposition && app.side != Side::decomposition) return Note::needs_decomposition;
  if (row.side == reconstruction && app.side != Side::reconstruction) return Note::needs_reconstruction;
  return std::nullopt;
}

bool matches(const KeyRow& row, uint8_t character, uint8_t scan_code) {
  if (character == 0) return row.character == 0 && row.scan_code == scan_code;
  return row.character == std::toupper(character);
}

void double_beep() {
  beep();
  delay(50);
  beep();
}

}  // namespace

std::span<const KeyRow> key_table() { return rows; }

void handle_key(AppState& app, uint16_t key) {
  const auto character = static_cast<uint8_t>(key & 0xFF);
  const auto scan_code = static_cast<uint8_t>(key >> 8);
  std::optional<Note> refused;
  bool known = false;
  for (const KeyRow& row : rows) {
    if (!matches(row, character, scan_code)) continue;
    known = true;
    // A refusal is only remembered, since a later row may still hold: PgUp with the table open
    // fails the scroll_up row and then runs table_page_up.
    if (const std::optional<Note> why = unmet(app, row)) {
      if (!refused) refused = why;
      continue;
    }
    row.command(app);
    if (row.redraw == panel) draw_panel(app);
    if (row.redraw == level_view) draw_levels(app);
    // Stops here because the command may have changed the mode that later rows would be tested
    // against.
    return;
  }
  // Dereferencing refused is valid when known is true: a matching row that did not return has set
  // it.
  give_note(known ? *refused : Note::no_command, {note_key_name(key)});
  if (known) {
    beep();
  } else {
    double_beep();
  }
}
