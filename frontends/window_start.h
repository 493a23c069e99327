#pragma once
// What the window types once the program has started: a lesson's steps
// (--lesson FILE, from step 1 or --step N) with Next and Back on the strip, or a
// key script (--keys SCRIPT); then the keyboard is the user's.
#include <memory>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_frame.h"

struct WindowStart {
  std::vector<std::string> arguments;  // as given, to start again with
  std::string lesson_path, keys_path;
  std::string words_path;  // --words: the screen in words, written there as it changes
  std::size_t step = 1;
  Lesson lesson;
  std::string script;
  std::unique_ptr<LessonInFrame> running;
};

// 0 when the arguments are good and what they name is ready (a lesson's files
// brought in), -1 after --help, else the exit status, after a message.
// The lesson's files go through the frame's keeper, which a start after Back
// tells which of them the lesson wrote.
int window_start_from_arguments(int argc, char** argv, WindowStart& start, Frame& frame);

// Queues the lesson's steps (with Next and Back) or the script for the frame's
// runner, which types them once the program asks for keys.
void window_start_typing(WindowStart& start, Frame& frame);
