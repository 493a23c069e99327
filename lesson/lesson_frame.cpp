/*
 * Runs a lesson inside the program's frame: it types the steps' keys, shows the current step's
 * text and watches whether an exercise's goal is met. done_ counts the steps typed or being typed,
 * so the current one is done_ - 1. Going on types one more step, while going back asks the owner
 * to restart with one step fewer. A goal is looked at only after show() has run for the step.
 */
#include "lesson/lesson_frame.h"

#include <algorithm>
#include <vector>

#include "frame/frame.h"
#include "lesson/lesson_screen.h"
#include "lesson/lesson_typing.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace {

// Words as they come, broken at blanks; a word longer than a line is cut.
void wrap(const std::string& paragraph, std::size_t columns, std::string& out) {
  std::string line;
  for (std::size_t at = 0; at < paragraph.size();) {
    const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
    std::string word = paragraph.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    // The 1 is the blank between the words. A word that is too long for a line by itself also ends
    // the current line here, so the cutting below always starts with an empty one.
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      out += line + '\n';
      line.clear();
    }
    while (word.size() > columns) {
      out += word.substr(0, columns) + '\n';
      word.erase(0, columns);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out += line + '\n';
}

}  // namespace

// done_ stays between 1 and the number of steps, so done_ - 1 is a valid index throughout. The
// clamp needs a lesson with at least one step, which parse_lesson ensures.
LessonInFrame::LessonInFrame(Frame& frame, const Lesson& lesson, std::size_t steps_done,
                             std::function<void(std::size_t)> restart, std::function<void(std::size_t)> show,
                             std::function<void(std::size_t, bool)> goal)
    : frame_(frame),
      lesson_(lesson),
      done_(std::clamp<std::size_t>(steps_done, 1, lesson.steps.size())),
      restart_(std::move(restart)),
      show_(std::move(show)),
      goal_(std::move(goal)) {
  const std::optional<uint16_t> next_key = key_from_name(lesson_next_key), back_key = key_from_name(lesson_back_key);
  frame_.keys.add(*next_key, [this] { next(); });
  frame_.keys.add(*back_key, [this] { back(); });
  const bool exercises = std::any_of(lesson.steps.begin(), lesson.steps.end(), [](const LessonStep& s) { return s.goal; });
  if (!exercises) return;
  // Like the keys above, the watch and the hooks hold this lesson for the program's life.
  machine_watch_texts(texts_.watch());
  // The hook that was there moves into the new one and is still called, so whoever set it keeps
  // getting its calls.
  frame_.hooks.lab_ran = [this, before = std::move(frame_.hooks.lab_ran)](const ScriptStep& step,
                                                                          const LabOutcome& outcome) {
    lab_said_ = outcome.message;
    if (before) before(step, outcome);
  };
  frame_.hooks.waits = [this, before = std::move(frame_.hooks.waits)] {
    // The earlier hook goes first, so the goal is checked after its work is done.
    if (before) before();
    check_goal();
  };
}

// Types from the first step on, so a lesson restarted at step 3 goes through steps 1 and 2 again.
void LessonInFrame::start() { type_steps(0, done_); }

void LessonInFrame::next() {
  if (done_ >= lesson_.steps.size()) return;
  // Holds check_goal back until the new step's keys are typed and show() sets it again.
  shown_ = false;
  const std::size_t step = done_++;
  type_steps(step, step + 1);
}

void LessonInFrame::back() {
  // With three steps done this asks for a restart with two; on the first step the key does
  // nothing.
  if (done_ > 1) restart_(done_ - 1);
}

// Through the frame's runner; the step's text is shown once its keys are typed.
void LessonInFrame::type_steps(std::size_t from, std::size_t to) {
  // Only the last step of the range shows its text, so typing several steps ends with one text.
  type_lesson_steps(frame_, lesson_, from, to, [this, last = to - 1](std::size_t step) {
    if (step == last) show();
  });
}

void LessonInFrame::show() {
  shown_ = true;
  if (show_) {
    show_(done_ - 1);
  } else {
    frame_strip(lesson_strip_text(lesson_, done_ - 1, 78));
  }
  // The step's own keys may already have met the goal.
  check_goal();
}

// Between the student's commands only: not while a step's keys are typed, and
// never over the LAB> line or the lab's words, which the strip shows until the
// next key.
void LessonInFrame::check_goal() {
  const LessonStep& step = lesson_.steps[done_ - 1];
  if (!step.goal || !shown_ || !frame_.runner.scripts.empty()) return;
  const bool met = !unmet_goal(*step.goal, texts_.shown(), lab_said_);
  // A caller that takes goal results is told at each check, met or not, and the strip is left
  // alone.
  if (goal_) return goal_(done_ - 1, met);
  if (!frame_.lab_line.open && !frame_.lab_line.message_shown)
    frame_strip(lesson_strip_text(lesson_, done_ - 1, 78, met));
}

std::string lesson_strip_text(const Lesson& lesson, std::size_t step, std::size_t columns, bool goal_met) {
  // at() throws for a step that doesn't exist.
  const LessonStep& shown = lesson.steps.at(step);
  const std::size_t count = lesson.steps.size();
  std::string heading = "STEP " + std::to_string(step + 1) + " OF " + std::to_string(count);
  if (!shown.title.empty()) heading += ": " + shown.title;
  std::string keys;
  // The first step offers no BACK and the last no NEXT; a lesson of one step gets no parentheses.
  if (step + 1 < count) keys += std::string(lesson_next_key) + " NEXT";
  if (step > 0) keys += std::string(keys.empty() ? "" : " ") + std::string(lesson_back_key) + " BACK";
  std::string out;
  wrap(heading + (keys.empty() ? "" : " (" + keys + ")"), columns, out);
  for (const std::string& paragraph : shown.paragraphs) wrap(paragraph, columns, out);
  if (shown.goal) wrap(std::string(goal_met ? "GOAL MET: " : "GOAL: ") + shown.goal->written, columns, out);
  if (shown.goal && !shown.hint.empty()) wrap("HINT: " + shown.hint, columns, out);
  // wrap ends each line with a newline; the last one would add an empty row.
  if (!out.empty()) out.pop_back();
  return out;
}
