#pragma once
// The lab beside the screen, in the frame: lab commands from the LAB> line on
// the strip (opened by a frame key the program does not own), from the page's
// controls and from lessons, all run the same way. A command writes its files
// and types its keys as a user could, worked out from the state the program
// waits in; what it says stands on the strip until the next key.
#include <cstdint>
#include <functional>
#include <deque>
#include <string_view>
#include <vector>

#include "lab/lab_run.h"
#include "platform/key_script.h"
#include "state/app_state.h"
#include "waveview/wavelet_view.h"

// The view's settings the lab changes; the view hook reads them at every draw.
const ViewSettings& frame_view_settings();

// The watch for program_main: keeps the state between commands for the lab and
// shows it to `view` (which may be empty), which the lab also calls when it
// changes the view's settings.
std::function<void(const AppState&)> frame_watch(std::function<void(const AppState&)> view);

// Runs one command now: writes its files, types its keys, shows what it says.
LabOutcome frame_run_lab(std::string_view command);

// A script's steps, typed in order: keys at once, each lab step at the program's
// next poll once every key before it has been taken and the program waits for its
// next command (shots are skipped). frame_type_script checks a script with the first and types it with
// the second. `then`, when given, runs once every step queued so far is handed over,
// and the strip is its again: a lesson shows its step's text after the lab's words.
bool frame_lab_check_script(const KeyScript& script, ScriptError& error);
void frame_lab_queue_script(const std::vector<ScriptStep>& steps, std::function<void()> then = {});

// The LAB> line. While it is open every key edits it, as the program's entries
// are edited: printable characters are added, Backspace takes the last one off,
// Enter runs the command, Esc (or the opening key again) closes the line.
void frame_lab_line_open();
bool frame_lab_line_is_open();
// True when the key was the line's (always while it is open).
bool frame_lab_line_take(uint16_t key);
// The text the strip shows for the line: "LAB> " and the command.
std::string frame_lab_line_text();

inline constexpr std::size_t lab_line_width = 72;  // the strip's width at 640 pixels, less the prompt
