/*
 * Hands the steps' scripts to the frame in order, with a step's callback on its last script.
 */
#include "lesson/lesson_typing.h"

void type_lesson_steps(Frame& frame, const Lesson& lesson, std::size_t from, std::size_t to,
                       const std::function<void(std::size_t step)>& done) {
  for (std::size_t step = from; step < to; ++step) {
    const std::vector<LessonKeys>& keys = lesson.steps[step].keys;
    // An empty `done` must give an empty `then`: a lambda around it would look callable and throw
    // std::bad_function_call when run.
    std::function<void()> then = done ? [done, step] { done(step); } : std::function<void()>();
    // The lesson's reader has checked every keys line: none is refused here.
    if (keys.empty()) frame_type_script(frame, "", std::move(then), {1, 1, true});
    for (std::size_t k = 0; k < keys.size(); ++k)
      frame_type_script_text(frame, keys[k].script, k + 1 == keys.size() ? std::move(then) : std::function<void()>(),
                             {keys[k].line, keys[k].column, true});
  }
}
