#pragma once
// wavedemo-play --lesson: a lesson's steps typed on the headless machine, each
// step's expect lines checked on the screen it leaves, and with a handout folder
// its picture saved there.
#include <functional>
#include <string>

#include "lesson/lesson_file.h"
#include "state/app_state.h"

inline constexpr int status_expect_failed = 5;

struct PlayLesson {
  std::string name;     // the lesson file, for messages
  std::string handout;  // the handout's folder, or empty
  std::function<void(const std::string& path)> cannot_write;
};

// Installs the lesson's key feed on the headless machine, which must be installed.
// Its lab commands are worked out from the state the program waits in, which
// `watch` keeps: it is to be given to program_main. The returned function maps the program's exit status to the run's: 0 when the
// lesson ran to its end (or ended the program in its last step) with every expect
// line met, 5 when one failed or a step was never reached; 1, 4 and 255 stay.
struct PlayingLesson {
  std::function<void(const AppState&)> watch;
  std::function<int(int)> status;
};
PlayingLesson play_lesson(const Lesson& lesson, PlayLesson options);
