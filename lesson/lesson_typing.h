#pragma once
// A lesson's keys and lab commands, handed out one at a time as the program asks for them, step by
// step: when a step's keys are all typed the program waits for its next key with the
// step's screen shown, which is when a front end shows its text, checks its expect
// lines or saves its picture, and then moves on (or waits for Next).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "lesson/lesson_file.h"

class LessonTyping {
 public:
  explicit LessonTyping(const Lesson& lesson, std::size_t first_step = 0) : lesson_(lesson), step_(first_step) {}

  // The next key or lab command of the step being typed, or nullptr once all of them are.
  const ScriptStep* next() {
    if (step_ >= lesson_.steps.size()) return nullptr;
    const auto& script = lesson_.steps[step_].script;
    if (key_ >= script.size()) return nullptr;
    return &script[key_++];
  }
  std::size_t step() const { return step_; }
  // Every key of the present step has been handed out.
  bool step_typed() const { return at_end() || key_ >= lesson_.steps[step_].script.size(); }
  bool at_end() const { return step_ >= lesson_.steps.size(); }
  // To the next step's first key; false when there is none.
  bool advance() {
    if (at_end()) return false;
    ++step_;
    key_ = 0;
    return !at_end();
  }

 private:
  const Lesson& lesson_;
  std::size_t step_ = 0, key_ = 0;
};
