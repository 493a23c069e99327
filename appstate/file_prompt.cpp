/*
 * Takes a file name from a panel field, reads or writes the file it resolves to, and shows a
 * failure on the message row. Reading and writing both resolve the typed text first and report
 * through the same routine.
 */
#include "appstate/file_prompt.h"

#include <cstring>

#include "display/line_editor.h"
#include "files/name_resolve.h"
#include "files/safe_write.h"
#include "files/whole_file.h"
#include "platform/graphics.h"

bool take_file_name(const ScreenLayout& layout, const PanelField& field, TypedName& typed) {
  return edit_panel_field(layout, field, typed.text) != 0;
}

bool read_named_file(const ScreenLayout& layout, const TypedName& typed, std::string& text) {
  const FileStatus status = read_whole_file(resolve_name(typed.text), text);
  if (status == FileStatus::done) return true;
  report_file_problem(layout, status);
  return false;
}

void write_named_file(const ScreenLayout& layout, const TypedName& typed, std::string_view text, char* name) {
  const FileStatus status = write_file_safely(resolve_name(typed.text), text);
  if (status == FileStatus::done) {
    // Stored only after the write succeeded, so a failed one leaves the old name.
    store_name(name, typed);
  } else {
    report_file_problem(layout, status);
  }
}

// Blocks for a second so the text can be read. A status other than the two tested gets the write
// text.
void report_file_problem(const ScreenLayout& layout, FileStatus status) {
  // Each text is 30 characters wide, to cover the editor's prompt on that row.
  const char* text = status == FileStatus::cannot_open    ? "CANNOT OPEN THIS FILE         "
                     : status == FileStatus::cannot_read  ? "CANNOT READ THIS FILE         "
                                                          : "CANNOT WRITE THIS FILE        ";
  show_message(layout, message_field.x, layout.panel_row[message_field.row], text);
  beep();
  delay(1000);
}

void store_name(char* name, const TypedName& typed) {
  // The count includes the terminating zero: name needs 9 bytes for 8 characters.
  std::memcpy(name, typed.text, std::strlen(typed.text) + 1);
}
