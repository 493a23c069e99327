#pragma once
// The LAB> line on the strip, opened by a frame key the program does not own.
// While it is open every key edits it, as the program's entries are edited:
// printable characters are added, Backspace takes the last one off, Enter hands
// the command to the runner, Esc (or the opening key again) closes the line.
#include <cstddef>
#include <cstdint>
#include <string>

struct LabLine {
  bool open = false;
  std::string text;
  bool message_shown = false;  // the lab's last words stand on the strip until the next key
  bool foreign = false;        // someone else's script typed into it
};

inline constexpr std::size_t lab_line_width = 72;  // the strip's width at 640 pixels, less the prompt
inline constexpr std::string_view lab_prompt = "LAB> ";

struct Frame;
// Opens the line on the strip: the prompt, the command and a cursor.
void lab_line_open(Frame& frame);
// A key for the line: while it is open it takes every key, its own opening key
// included, and true is returned; while it is shut, the lab's last words leave
// the strip at the next key, which goes on.
bool lab_line_take(Frame& frame, uint16_t key);
