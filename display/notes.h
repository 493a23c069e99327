#pragma once
// The notes: one short line for each way the program refuses a key, a value or a
// file, saying why. They go to the machine beside the beep and never onto the
// emulated screen. A text's {0}, {1}, ... stand for the values given with it.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

enum class Note {
  // A key the mode does not allow, by the key-table column that refused it.
  needs_table_closed,
  needs_table_open,
  needs_top_band,
  needs_parameter_page,
  needs_help_page,
  needs_decomposition,
  needs_reconstruction,
  no_command,
  // Keys whose command refuses.
  scroll_at_signal,
  scroll_at_coarsest,
  table_first_page,
  table_last_page,
  table_first_row,
  table_last_row,
  table_no_memory,
  // Typed values.
  angle_range,
  angle_unchanged,
  levels_range,
  levels_too_many,
  levels_unchanged,
  prune_range,
  prune_unchanged,
  // Commands that did what they do, with something the user should know.
  rebuilt_partly,
  // Keys the line editor refuses.
  field_full,
  field_empty,
  field_key,
  // Files: the name, opening, the contents, writing.
  no_file_read,
  no_file_written,
  open_missing,
  open_folder,
  open_permission,
  open_failed,
  read_stream,
  read_failed,
  file_empty,
  not_a_count,
  count_range,
  no_level_count,
  not_a_level_count,
  level_range,
  too_short,
  not_a_number,
  too_large,
  ends_early,
  create_no_folder,
  write_folder,
  write_permission,
  create_failed,
  write_not_finite,
  write_disk_full,
  write_size_limit,
  write_failed,
  write_refused,
};

struct NoteRow {
  Note note;
  const char* when;  // the situation that gives the note
  const char* text;
};

std::span<const NoteRow> note_table();
// The note's text with its values in place.
std::string note_text(Note note, std::initializer_list<std::string_view> values = {});
// A key as notes name it: as a script names it, without braces, in capitals
// ("Q", "F2", "PGDN", "CTRL+X"); 0 is "THIS KEY".
std::string note_key_name(uint16_t key);
// Hands the note to the machine, beside whatever sound the refusal makes.
void give_note(Note note, std::initializer_list<std::string_view> values = {});
