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

// The strip's text for the open line: the prompt, the command and a cursor.
std::string lab_line_text(const LabLine& line);
