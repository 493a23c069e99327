#pragma once
// wavedemo-play --lesson: a lesson's steps typed on the headless machine by the
// frame's runner, each step's expect lines checked on the screen it leaves, and
// with a handout folder its picture saved there.
#include <functional>
#include <string>

#include "frame/frame.h"
#include "lesson/lesson_file.h"

inline constexpr int status_expect_failed = 5;
inline constexpr int status_users_file = 2;

struct PlayLesson {
  std::string name;     // the lesson file, for messages
  std::string handout;  // the handout's folder, or empty
  bool answers = false;     // the handout prints each exercise's answer
  std::string lesson_site;  // the page's address of the lesson, for the handout's QR codes, or empty
  std::function<void(const std::string& path)> cannot_write;
};

// Types the lesson through `frame`, installed on the headless machine. The
// returned function maps the program's exit status to the run's: 0 when the
// lesson ran to its end (or ended the program in its last step) with every expect
// line met, 5 when one failed, a lab command was refused or a step was never
// reached, 2 when a lab command would have replaced a file of the user's; 1, 4
// and 255 stay.
std::function<int(int)> play_lesson(Frame& frame, const Lesson& lesson, PlayLesson options);
