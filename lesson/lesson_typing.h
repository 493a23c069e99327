#pragma once
// A lesson's steps typed by the frame's runner, each keys line as the script it
// is, placed in the lesson for messages. When a step's keys are all typed and
// the program asks for its next key, the screen is the step's: `done(step)` runs
// then, where a front end shows its text, checks its expect lines or saves its
// picture.
#include <cstddef>
#include <functional>

#include "frame/frame.h"
#include "lesson/lesson_file.h"

// Steps [from, to) of the lesson, from 0; `done` is told each step that ends.
void type_lesson_steps(Frame& frame, const Lesson& lesson, std::size_t from, std::size_t to,
                       const std::function<void(std::size_t step)>& done);
