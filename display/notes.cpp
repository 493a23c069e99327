/*
 * Turns a Note and its values into one line of text and hands that line to the machine. The table
 * is indexed directly by the enum's value, so the order of its rows is part of the lookup and is
 * checked at compile time. give_note has note_text fill the row's placeholders and passes the
 * result on at once. note_key_name stands beside this path: callers use it to make the key's name
 * that they then give as a value. Nothing here keeps state between calls.
 */
#include "display/notes.h"

#include <string>

#include "platform/graphics.h"
#include "platform/keys.h"

namespace {

using enum Note;

// In the order of the enum. A note holds one line of the 640-pixel strip, so no
// text grows beyond about 70 characters with its values in place.
constexpr NoteRow rows[] = {
    {needs_table_closed, "a key that needs the table closed, with the table open",
     "{0} WORKS WITH THE TABLE CLOSED: ESC CLOSES IT"},
    {needs_table_open, "Up or Down with the table closed", "{0} MOVES THE TABLE: V OPENS IT"},
    {needs_top_band, "a key that needs the signal band at the top, in a scrolled view",
     "{0} WORKS WITH THE SIGNAL BAND AT THE TOP: PRESS PGUP"},
    {needs_parameter_page, "a key that needs the parameter page, on a help page",
     "{0} WORKS ON THE PARAMETER PAGE: PRESS F1"},
    {needs_help_page, "M on the parameter page", "{0} WORKS ON THE HELP PAGES: PRESS F1"},
    {needs_decomposition, "I or W on the reconstruction side", "{0} WORKS ON THE DECOMPOSITION SIDE: PRESS T"},
    {needs_reconstruction, "O, P or R on the decomposition side", "{0} WORKS ON THE RECONSTRUCTION SIDE: PRESS T"},
    {no_command, "a key without a command", "{0} HAS NO COMMAND: THE HELP PAGES LIST THE KEYS"},

    {scroll_at_signal, "PgUp with the signal band at the top", "PGUP: THE SIGNAL BAND IS AT THE TOP ALREADY"},
    {scroll_at_coarsest, "PgDn with the coarsest level alone at the top", "PGDN: NO LEVEL LIES BELOW THE COARSEST"},
    {table_first_page, "PgUp in the table at its first row", "PGUP: THE TABLE SHOWS ITS FIRST ROW ALREADY"},
    {table_last_page, "PgDn in the table at its last row", "PGDN: THE TABLE SHOWS ITS LAST ROW ALREADY"},
    {table_first_row, "Up in the table at its first row", "UP: THE TABLE IS AT ITS FIRST ROW"},
    {table_last_row, "Down in the table at its last row", "DOWN: THE TABLE IS AT ITS LAST ROW"},
    {table_no_memory, "V when memory for the table cannot be had", "NO MEMORY FOR THE TABLE"},

    {angle_range, "A or B with a value outside -pi .. pi", "{0} MUST LIE IN -3.14159 .. 3.14159"},
    {angle_unchanged, "A or B with nothing typed, or Esc", "{0} IS UNCHANGED: NO VALUE WAS ENTERED"},
    {levels_range, "L with a count outside 1 .. 6 or no digit", "LEVELS MUST LIE IN 1 .. 6"},
    {levels_too_many, "L with more levels than the signal's length allows",
     "LEVELS {0} NEED AT LEAST {1} SAMPLES: THE SIGNAL HAS {2}"},
    {levels_unchanged, "L with nothing typed, or Esc", "LEVELS ARE UNCHANGED: NO VALUE WAS ENTERED"},
    {prune_range, "P with a depth outside 1 to the number of levels", "P MUST LIE IN 1 .. {0}, THE NUMBER OF LEVELS"},
    {prune_unchanged, "P with nothing typed, or Esc", "NOTHING WAS PRUNED: NO VALUE WAS ENTERED"},

    {rebuilt_partly, "E on the reconstruction side when the levels' counts do not reach every sample",
     "E REBUILT SAMPLES 0 TO {0} OF {1}: SEE LEVELS AND LENGTH"},

    {field_full, "a character typed into a full entry field", "THE FIELD IS FULL: IT HOLDS {0}"},
    {field_empty, "Backspace in an empty entry field", "THE FIELD IS EMPTY"},
    {field_key, "a key other than a character, Backspace, Enter or Esc in an entry field",
     "{0} DOES NOT TYPE: ENTER ACCEPTS, ESC CANCELS"},

    {no_file_read, "I or R with nothing typed, or Esc", "NO FILE WAS READ: NO NAME WAS ENTERED"},
    {no_file_written, "O or W with nothing typed, or Esc", "NO FILE WAS WRITTEN: NO NAME WAS ENTERED"},
    {open_missing, "I or R of a name that matches no file", "CANNOT OPEN {0}: THERE IS NO SUCH FILE"},
    {open_folder, "I or R of a folder", "CANNOT OPEN {0}: IT IS A FOLDER"},
    {open_permission, "I or R of a file the user may not read", "CANNOT OPEN {0}: NO PERMISSION"},
    {open_failed, "I or R of a file that cannot be opened otherwise", "CANNOT OPEN {0}"},
    {read_stream, "I or R of a pipe or device that gives no end within a second",
     "CANNOT READ {0}: IT GAVE NO END WITHIN A SECOND"},
    {read_failed, "I or R when reading the file fails", "CANNOT READ {0}: READING FAILED"},
    {file_empty, "I or R of a file without a single number", "THE FILE IS EMPTY"},
    {not_a_count, "I or R of a file whose first number is no sample count", "LINE {0}: '{1}' IS NOT A SAMPLE COUNT"},
    {count_range, "I or R of a file whose sample count is outside 1 .. 312", "THE SAMPLE COUNT {0} MUST LIE IN 1 .. 312"},
    {no_level_count, "R of a file that ends after its sample count", "THE FILE ENDS AFTER THE SAMPLE COUNT"},
    {not_a_level_count, "R of a file whose second number is no level count", "LINE {0}: '{1}' IS NOT A LEVEL COUNT"},
    {level_range, "R of a file whose level count is outside 1 .. 6", "THE LEVEL COUNT {0} MUST LIE IN 1 .. 6"},
    {too_short, "I of a file too short for the levels, or R of one too short for its own",
     "LEVELS {0} NEED AT LEAST {1} SAMPLES: THE FILE HAS {2}"},
    {not_a_number, "I or R of a file with a value that is no decimal number", "LINE {0}: '{1}' IS NOT A NUMBER"},
    {too_large, "I or R of a file with a value beyond the largest number", "LINE {0}: '{1}' IS TOO LARGE"},
    {ends_early, "I or R of a file that ends before its last value", "THE FILE ENDS AFTER {0} OF {1} {2}"},
    {create_no_folder, "O or W of a name in a folder that does not exist", "CANNOT CREATE {0}: THERE IS NO FOLDER {1}"},
    {write_folder, "O or W of a name that is a folder", "CANNOT WRITE {0}: IT IS A FOLDER"},
    {write_permission, "O or W of a file or folder the user may not write", "CANNOT WRITE {0}: NO PERMISSION"},
    {create_failed, "O or W of a file that cannot be made otherwise", "CANNOT CREATE {0}"},
    {write_not_finite, "O or W when a value to write is no finite number",
     "A VALUE IS NO FINITE NUMBER: {0}"},
    {write_disk_full, "O or W on a full disk", "DISK FULL: {0}"},
    {write_size_limit, "O or W beyond the file-size limit", "THE FILE-SIZE LIMIT IS REACHED: {0}"},
    {write_failed, "O or W when storing the text fails otherwise", "WRITING {0} FAILED: {1}"},
    {write_refused, "O or W when the storage takes no files (read-only, or the browser's switched off)",
     "THE STORAGE REFUSED THE FILE: {0}"},
};

// A row out of place would make note_text return another note's text, so it stops the build
// instead. The loop goes over the rows, not over the enum: a note appended to the enum needs its
// row appended here in the same change.
static_assert([] {
  for (std::size_t i = 0; i < std::size(rows); ++i)
    if (static_cast<std::size_t>(rows[i].note) != i) return false;
  return true;
}(), "the rows follow the order of Note");

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run and no rows are
// copied.
std::span<const NoteRow> note_table() { return rows; }

// A placeholder is exactly three characters, a brace, one digit and a brace, so a text can name
// the values 0 to 9. Inserted values are not searched again: a file name that contains "{1}"
// appears as it was typed.
std::string note_text(Note note, std::initializer_list<std::string_view> values) {
  const std::string_view text = rows[static_cast<std::size_t>(note)].text;
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // values.size() serves as the mark for "no placeholder here". The length test comes first so
    // that the two characters ahead are read only when they exist. A character below '0' between
    // the braces turns into a huge unsigned number and one above '9' into at least 10, so with
    // fewer values than that both are copied as plain text.
    const std::size_t index = at + 2 < text.size() && text[at] == '{' && text[at + 2] == '}'
                                  ? static_cast<std::size_t>(text[at + 1] - '0')
                                  : values.size();
    // A placeholder without a value stays in the text as it stands. With the default empty list
    // this holds for every placeholder, and the result is the bare row text.
    if (index < values.size()) {
      out += values.begin()[index];
      // Together with the loop's own step this passes all three characters: in "{0} MOVES THE
      // TABLE: V OPENS IT" the value goes in at 0 and copying resumes at 3, the space.
      at += 2;
    } else {
      out += text[at];
    }
  }
  return out;
}

std::string note_key_name(uint16_t key) {
  if (key == 0) return "THIS KEY";
  std::string name = key_name(key);
  // Drops the first and last character of a braced name: "{F2}" has four characters, and substr(1,
  // 2) leaves "F2". The size test keeps a name that is just a brace from being cut to nothing.
  if (name.size() > 2 && name.front() == '{') name = name.substr(1, name.size() - 2);
  // Only a to z are changed, by arithmetic and not through the locale; digits, signs and capitals
  // pass as they are.
  for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return name;
}

// The parameter hides the function of the same name, hence the leading colons. The text is a
// temporary that ends with this statement, so the pointer is good only during the call.
void give_note(Note note, std::initializer_list<std::string_view> values) { ::note(note_text(note, values).c_str()); }
