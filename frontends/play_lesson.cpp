#include "frontends/play_lesson.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "files/file_status.h"
#include "files/safe_write.h"
#include "lesson/lesson_handout.h"
#include "lesson/lesson_screen.h"
#include "lesson/lesson_typing.h"
#include "lab/lab_run.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"

namespace {

constexpr uint16_t key_f12 = 0x8600;  // the window's and the page's view key: the frame's, never the program's

struct Run {
  const Lesson& lesson;
  PlayLesson options;
  LessonTyping typing;
  ScreenTexts texts;
  const AppState* waiting = nullptr;
  int failures = 0;
  bool handout_written = false;

  Run(const Lesson& l, PlayLesson o) : lesson(l), options(std::move(o)), typing(l) {}

  void failed(int line, std::size_t step, const std::string& why) {
    std::cerr << "wavedemo-play: " << options.name << ":" << line << ": step " << step + 1 << ": " << why << "\n";
    ++failures;
  }

  void step_done(std::size_t step) {
    const std::vector<ShownText> shown = texts.shown();
    for (const LessonExpect& expect : lesson.steps[step].expects)
      if (const auto why = unmet_expect(expect, shown)) failed(expect.line, step, *why);
    if (options.handout.empty()) return;
    const std::string picture = (std::filesystem::path(options.handout) / handout_picture_name(step)).string();
    if (!headless_save_png(picture)) options.cannot_write(picture);
  }

  // Called as the program waits for a key with none queued, so that a lab command
  // meets the state the keys before it left, as in a script.
  void feed() {
    while (!typing.at_end()) {
      if (const ScriptStep* next = typing.next()) {
        if (!next->lab.empty()) {
          const LabOutcome outcome = run_lab_step(next->lab, waiting);
          headless_log_text("lab", outcome.message);
          for (uint16_t key : outcome.keys) headless_queue_key(key);
          if (!outcome.keys.empty()) return;
          continue;
        }
        if (next->key == key_f12) continue;  // the view beside the screen: the program's screen stays as it is
        headless_queue_key(next->key);
        return;
      }
      step_done(typing.step());
      typing.advance();
    }
  }

  int finish(int status) {
    if (status == 0 && !typing.at_end()) {
      // Esc ended the program within a step: fine in the last one, if nothing was left to check.
      const std::size_t step = typing.step();
      const LessonStep& ended_in = lesson.steps[step];
      if (!typing.step_typed() || step + 1 < lesson.steps.size())
        failed(ended_in.line, step, "the program ended here, before the lesson's end");
      else if (!ended_in.expects.empty())
        failed(ended_in.expects.front().line, step, "the program ended in this step, before its expect lines");
    }
    if (!options.handout.empty()) write_handout();
    if (status != 0 && status != 3) return status;  // the program's own failure, or lost output
    return failures > 0 ? status_expect_failed : 0;
  }

  void write_handout() {
    const std::string page = (std::filesystem::path(options.handout) / "index.html").string();
    if (write_file_safely(page, handout_html(lesson)) != FileStatus::done) options.cannot_write(page);
  }
};

}  // namespace

PlayingLesson play_lesson(const Lesson& lesson, PlayLesson options) {
  auto run = std::make_shared<Run>(lesson, std::move(options));
  machine_watch_texts(run->texts.watch());
  headless_on_queue_empty([run] { run->feed(); });
  return {[run](const AppState& app) { run->waiting = &app; }, [run](int status) { return run->finish(status); }};
}
