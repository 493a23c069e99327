#pragma once
// What the window types once the program has started: a lesson's steps
// (--lesson FILE, from step 1 or --step N) with Next and Back on the strip, or a
// key script (--keys SCRIPT); then the keyboard is the user's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "lesson/lesson_file.h"
#include "state/app_state.h"

struct WindowStart {
  std::vector<std::string> arguments;  // as given, to start again with
  std::string lesson_path, keys_path;
  std::size_t step = 1;
  Lesson lesson;
  std::string script;
};

// 0 when the arguments are good and what they name is ready (a lesson's files
// brought in), -1 after --help, else the exit status, after a message.
// The lesson's files go through the frame's keeper, which a start after Back
// tells which of them the lesson wrote.
int window_start_from_arguments(int argc, char** argv, WindowStart& start, Frame& frame);

// The watch for program_main: `view`'s, and at the first wait for a key the
// lesson's steps or the script typed.
std::function<void(const AppState&)> window_start_watch(const WindowStart& start, Frame& frame,
                                                        std::function<void(const AppState&)> view);
