/*
 * Edits the LAB> command key by key, redrawing the strip after each change, and on Enter hands it
 * to the runner instead of running it here. Whether someone else typed any of it is tracked from
 * opening to Enter and goes along with the command.
 */
#include "frame/lab_line.h"

#include "frame/frame.h"
#include "platform/keys.h"

namespace {

std::string lab_line_text(const LabLine& line) { return std::string(lab_prompt) + line.text + "_"; }

}  // namespace

void lab_line_open(Frame& frame) {
  frame.lab_line.open = true;
  frame.lab_line.foreign = frame.runner.typing_foreign;
  frame.lab_line.text.clear();
  frame_strip(lab_line_text(frame.lab_line));
}

bool lab_line_take(Frame& frame, uint16_t key) {
  LabLine& line = frame.lab_line;
  if (!line.open) {
    if (line.message_shown) {
      line.message_shown = false;
      frame_strip("");
    }
    return false;
  }
  // A command that someone else's script typed a part of is someone else's.
  line.foreign = line.foreign || frame.runner.typing_foreign;
  const char c = static_cast<char>(key & 0xFF);
  if (key == key_esc) {
    line.open = false;
    frame_strip("");
  } else if (key == key_enter) {
    line.open = false;
    // An empty line or one of spaces only runs nothing and just clears the strip.
    if (line.text.find_first_not_of(' ') == std::string::npos) {
      frame_strip("");
    } else {
      frame_run_lab_next(frame, line.text, line.foreign);
    }
  } else if (key == key_backspace) {
    if (!line.text.empty()) line.text.pop_back();
    frame_strip(lab_line_text(line));
  } else if (c >= 32 && c < 127 && line.text.size() < lab_line_width) {
    // Past 72 characters, or for a key with no printable character, nothing is added, but the key
    // is still taken.
    line.text += c;
    frame_strip(lab_line_text(line));
  }
  return true;
}

