#pragma once
// A lesson in the frame around the screen, in the window and on the page: the
// present step's text in the strip under the screen, and two frame keys, Next
// (types the next step's keys) and Back (starts the program again and types the
// steps before it: the program has no undo, and a replay is exact).
//
// The front end makes one once the program's screen is open (the first time the
// program waits for a key) and gives it the way to start again; `start` types
// the steps done so far and shows the last of them.
//
// A step with a goal is an exercise: whenever the program waits for the
// student (the step's keys all typed), the goal is checked against the screen
// and the lab's last words, and shown (`goal(step, met)`; by default on the
// strip, under the step's text). Next stays allowed either way.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frame/frame.h"
#include "frame/screen_texts.h"
#include "lesson/lesson_file.h"

inline constexpr std::string_view lesson_next_key = "F9";
inline constexpr std::string_view lesson_back_key = "F8";

class LessonInFrame {
 public:
  // `restart(n)`: start the program afresh with this lesson and its first n steps.
  // `show(step)`: show the step's text (from 0); by default on the strip.
  LessonInFrame(Frame& frame, const Lesson& lesson, std::size_t steps_done, std::function<void(std::size_t)> restart,
                std::function<void(std::size_t)> show = {},
                std::function<void(std::size_t step, bool met)> goal = {});
  void start();
  void next();
  void back();
  std::size_t steps_done() const { return done_; }

 private:
  void type_steps(std::size_t from, std::size_t to);
  void show();
  void check_goal();
  Frame& frame_;
  const Lesson& lesson_;
  std::size_t done_;
  std::function<void(std::size_t)> restart_, show_;
  std::function<void(std::size_t, bool)> goal_;
  ScreenTexts texts_;
  std::string lab_said_;  // the lab's last words, which a goal's `kept` reads
  bool shown_ = false;    // the present step's text is shown: the student's turn
};

// The strip's text for a step (from 0) of the lesson: a heading with the step's
// place and the keys, then its paragraphs, in lines of at most `columns` characters;
// for an exercise its goal, marked when `goal_met`, and its hint.
std::string lesson_strip_text(const Lesson& lesson, std::size_t step, std::size_t columns, bool goal_met = false);
