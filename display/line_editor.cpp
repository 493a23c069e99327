/*
 * Reads one line of text into a fixed-width field, echoing it on screen and blocking in getch
 * until Enter or Esc ends the entry. Each pass of the loop draws the cursor at the next free cell,
 * takes one key and then stores, erases, finishes or refuses it. A refused key leaves a note and a
 * beep, and the text stays as it was. The number of characters typed so far sets both the screen
 * cell and the buffer index, so the two must change together.
 */
#include "display/line_editor.h"

#include "display/clear_area.h"
#include "display/notes.h"
#include "display/panel_fields.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "platform/keys.h"

namespace {

constexpr int16_t pitch = field_pitch;
constexpr int8_t char_backspace = 8;
constexpr int8_t char_enter = 13;
constexpr int8_t char_esc = 27;

int16_t cell_x(int16_t x, int count) { return static_cast<int16_t>(x + pitch * count); }

void clear_cells(const ScreenLayout& layout, int16_t x, int16_t y, int first, int last) {
  clear_area(cell_x(x, first), static_cast<int16_t>(y + 1), static_cast<int16_t>(cell_x(x, last) + pitch - 1),
             static_cast<int16_t>(y + layout.cell_height));
}

void draw_cursor(const ScreenLayout& layout, int16_t x, int16_t y, int count) {
  const int16_t left = cell_x(x, count);
  const int16_t row = static_cast<int16_t>(y + layout.text_height);
  line(left, row, static_cast<int16_t>(left + cursor_length - 1), row);
}

// A character the field does not take: why, and the beep.
void refuse_in_field(int8_t c, int16_t width) {
  // The caller takes printable characters while there is room, so one that arrives here means the
  // field is full; likewise Backspace arrives only at count 0.
  if (c >= 32 && c <= 126) {
    give_note(Note::field_full, {width == 1 ? "1 CHARACTER" : std::to_string(width) + " CHARACTERS"});
  } else if (c == char_backspace) {
    give_note(Note::field_empty);
  } else {
    // The control characters a keyboard types: Tab, and Ctrl with a letter.
    const uint16_t key = c == '\t' ? key_tab : c >= 1 && c <= 26 ? key_ctrl(static_cast<char>('A' + c - 1)) : 0;
    give_note(Note::field_key, {note_key_name(key)});
  }
  beep();
}

}  // namespace

// The buffer needs width + 1 bytes, since a full field puts the terminator at buffer[width]. Esc
// returns 0 with an empty string, just as Enter does on an empty field.
uint8_t edit_field(const ScreenLayout& layout, int16_t x, int16_t y, char* buffer, int16_t width) {
  outtextxy(message_field.x, layout.panel_row[message_field.row], entry_prompt);
  clear_area(x, static_cast<int16_t>(y + 1), static_cast<int16_t>(cell_x(x, width) - 1),
             static_cast<int16_t>(y + layout.text_height));
  int16_t count = 0;
  for (;;) {
    draw_cursor(layout, x, y, count);
    const int code = getch();
    if (code == 0) {
      // A key without a character code: its scan code follows and is no character.
      const int scan = getch();
      give_note(Note::field_key, {note_key_name(static_cast<uint16_t>(scan << 8))});
      beep();
      continue;
    }
    // Character codes 128 to 255 are negative here and so refused.
    int8_t c = static_cast<int8_t>(code);
    if (c >= 32 && c <= 126 && count < width) {
      if (c >= 'a' && c <= 'z') c = static_cast<int8_t>(c & ~0x20);
      clear_cells(layout, x, y, count, count);
      const char text[2] = {static_cast<char>(c), '\0'};
      outtextxy(cell_x(x, count), y, text);
      buffer[count] = text[0];
      ++count;
    } else if (c == char_backspace && count > 0) {
      // Two cells are cleared, the last character's and the cursor's: with count 3, cells 2 and 3.
      clear_cells(layout, x, y, count - 1, count);
      --count;
    } else if (c == char_enter) {
      buffer[count] = '\0';
      break;
    } else if (c == char_esc) {
      buffer[0] = '\0';
      count = 0;
      break;
    } else {
      refuse_in_field(c, width);
    }
  }
  return static_cast<uint8_t>(count);
}

uint8_t edit_panel_field(const ScreenLayout& layout, const PanelField& field, char* buffer) {
  return edit_field(layout, field.x, layout.panel_row[field.row], buffer, field.width);
}
