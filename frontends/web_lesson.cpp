/*
 * Turns a lesson's text into a running lesson and reports to the page through Module.page.
 * web_lesson_open parses, brings in the files, then runs, and the first failure ends it with
 * page_lesson_error. The running lesson calls back into show_step and show_goal, which read the
 * one lesson kept by page_lesson.
 */
#include "frontends/web_lesson.h"

#include <emscripten.h>

#include <memory>
#include <optional>

#include "lesson/lesson_file.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_frame.h"

namespace {

// The page's half of each call is in page.js, reached as Module.page.
EM_JS(void, page_lesson_error, (int line, int column, const char* message), {
  Module.page.lessonError(line, column, UTF8ToString(message));
});
EM_JS(int, page_may_replace, (const char* name), { return Module.page.mayReplace(UTF8ToString(name)) ? 1 : 0; });
// The step from 1, of `count`; the lesson's title; the step's title and text
// (paragraphs apart by '\n'); the frame's keys the page's Back and Next press.
EM_JS(void, page_lesson_step,
      (int step, int count, const char* lesson, const char* title, const char* text, const char* back,
       const char* next),
      {
        Module.page.lessonStep({step: step, count: count, lesson: UTF8ToString(lesson), title: UTF8ToString(title),
                                text: UTF8ToString(text), backKey: UTF8ToString(back), nextKey: UTF8ToString(next)});
      });
// An exercise's goal (empty for a step without one), whether the screen meets it, and its hint.
EM_JS(void, page_lesson_goal, (const char* goal, int met, const char* hint), {
  Module.page.lessonGoal({goal: UTF8ToString(goal), met: met != 0, hint: UTF8ToString(hint)});
});
EM_JS(void, page_restart_lesson, (int steps, const char* own), { Module.page.restartLesson(steps, UTF8ToString(own)); });

struct PageLesson {
  Lesson lesson;
  // Declared after the lesson so that it is destroyed first: its callbacks hold references to that
  // lesson.
  std::unique_ptr<LessonInFrame> running;
};

std::optional<PageLesson>& page_lesson() {
  static std::optional<PageLesson> lesson;
  return lesson;
}

void show_step(const Lesson& lesson, std::size_t step) {
  const LessonStep& shown = lesson.steps[step];
  std::string text;
  // The separator goes in only once there is text: "A" and "B" give "A\nB", with no newline at
  // either end.
  for (const std::string& paragraph : shown.paragraphs) text += (text.empty() ? "" : "\n") + paragraph;
  const std::string back(lesson_back_key), next(lesson_next_key);
  // Steps count from 0 here and from 1 on the page, so step 0 of 3 goes out as 1 of 3.
  page_lesson_step(static_cast<int>(step + 1), static_cast<int>(lesson.steps.size()), lesson.title.c_str(),
                   shown.title.c_str(), text.c_str(), back.c_str(), next.c_str());
  // Blanks the goal the step before may have left; a step with a goal is reported by show_goal.
  if (!shown.goal) page_lesson_goal("", 0, "");
}

// The step must have a goal, which is read unchecked.
void show_goal(const Lesson& lesson, std::size_t step, bool met) {
  const LessonStep& shown = lesson.steps[step];
  page_lesson_goal(shown.goal->written.c_str(), met ? 1 : 0, shown.hint.c_str());
}

}  // namespace

void web_keeper_asks_page(Frame& frame) {
  frame.keeper.may_replace = [](const std::string& path) { return page_may_replace(path.c_str()) != 0; };
}

void web_lesson_open(Frame& frame, const std::string& text, std::size_t steps, const std::string& own) {
  // Before the files are brought, so that the keeper already knows which ones this lesson wrote.
  keeper_take_own_files(frame.keeper, own);
  ParsedLesson parsed = parse_lesson(text);
  if (parsed.error) {
    page_lesson_error(parsed.error->line, parsed.error->column, parsed.error->message.c_str());
    return;
  }
  if (const std::optional<std::string> refused = bring_lesson_files(parsed.lesson, frame.keeper)) {
    page_lesson_error(0, 0, refused->c_str());
    return;
  }
  // The lesson moves to its lasting place first, because the callbacks below keep a reference to
  // it after this call returns.
  PageLesson& lesson = page_lesson().emplace(PageLesson{std::move(parsed.lesson), nullptr});
  const Lesson& shown = lesson.lesson;
  lesson.running = std::make_unique<LessonInFrame>(
      frame, shown, steps,
      [&frame](std::size_t done) {
        page_restart_lesson(static_cast<int>(done), keeper_own_files_text(frame.keeper).c_str());
      },
      [&shown](std::size_t step) { show_step(shown, step); },
      [&shown](std::size_t step, bool met) { show_goal(shown, step, met); });
  lesson.running->start();
}

