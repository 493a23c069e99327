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
#include "platform/headless/headless_backend.h"

namespace {

struct Run {
  const Frame& frame;
  const Lesson& lesson;
  PlayLesson options;
  ScreenTexts texts;
  std::size_t steps_done = 0;
  int failures = 0;
  std::string lab_said;  // the lab's last words, which a goal's `kept` reads
  bool users_file_kept = false;
  std::vector<bool> views;  // by step: the handout has the view's picture

  Run(const Frame& f, const Lesson& l, PlayLesson o) : frame(f), lesson(l), options(std::move(o)) {}

  // Every key of the step being typed has been handed over.
  bool step_typed() const {
    const auto& scripts = frame.runner.scripts;
    return scripts.empty() || (scripts.size() == 1 && scripts.front()->reader.at_end());
  }

  void failed(int line, std::size_t step, const std::string& why) {
    std::cerr << "wavedemo-play: " << options.name << ":" << line << ": step " << step + 1 << ": " << why << "\n";
    ++failures;
  }

  void step_done(std::size_t step) {
    steps_done = step + 1;
    const std::vector<ShownText> shown = texts.shown();
    const LessonStep& done = lesson.steps[step];
    for (const LessonExpect& expect : done.expects)
      if (const auto why = unmet_expect(expect, shown, lab_said)) failed(expect.line, step, *why);
    // An exercise the lesson's own keys already solve asks nothing of the student.
    if (done.goal && !unmet_goal(*done.goal, shown, lab_said))
      failed(done.goal->line, step, "the step's own keys already meet its goal " + done.goal->written);
    if (options.handout.empty()) return;
    // On paper, in dark ink: the screen's two levels swapped.
    const std::filesystem::path folder(options.handout);
    const std::string picture = (folder / handout_picture_name(step)).string();
    if (!headless_save_png(picture, ScreenInk::print)) options.cannot_write(picture);
    views.resize(step + 1);
    views[step] = frame_view_shown();
    if (!views[step]) return;
    const std::string view = (folder / handout_view_picture_name(step)).string();
    if (!headless_save_view_png(view, ScreenInk::print)) options.cannot_write(view);
  }

  void answer_typed(std::size_t step) {
    const LessonGoal& goal = *lesson.steps[step].goal;
    if (const auto why = unmet_goal(goal, texts.shown(), lab_said))
      failed(lesson.steps[step].answer.front().line, step, "the answer misses the goal " + goal.written + ": " + *why);
  }

  int finish(int status) {
    if (status == 0 && steps_done < lesson.steps.size()) {
      // Esc ended the program within a step: fine in the last one, if nothing was left to check.
      const std::size_t step = steps_done;
      const LessonStep& ended_in = lesson.steps[step];
      if (!step_typed() || step + 1 < lesson.steps.size())
        failed(ended_in.line, step, "the program ended here, before the lesson's end");
      else if (!ended_in.expects.empty())
        failed(ended_in.expects.front().line, step, "the program ended in this step, before its expect lines");
    }
    if (!options.handout.empty()) write_handout();
    if (status != 0 && status != 3) return status;  // the program's own failure, or lost output
    // A lesson that would replace a user's file is refused, as before it starts.
    if (users_file_kept) return status_users_file;
    return failures > 0 ? status_expect_failed : 0;
  }

  void write_handout() {
    const std::string page = (std::filesystem::path(options.handout) / "index.html").string();
    const HandoutOptions handout{options.answers, options.lesson_site, views};
    if (write_file_safely(page, handout_html(lesson, handout)) != FileStatus::done) options.cannot_write(page);
  }
};

}  // namespace

std::function<int(int)> play_lesson(Frame& frame, const Lesson& lesson, PlayLesson options) {
  auto run = std::make_shared<Run>(frame, lesson, std::move(options));
  machine_watch_texts(run->texts.watch());
  frame.hooks.kept = [run](const ScriptStep& step, const KeeperRefusal& refusal) {
    std::cerr << "wavedemo-play: " << run->options.name << ":" << step.line << ":" << step.column << ": "
              << refusal.message << "\n";
    run->users_file_kept = true;
  };
  frame.hooks.lab_ran = [run](const ScriptStep& step, const LabOutcome& outcome) {
    headless_log_text("lab", outcome.message);
    run->lab_said = outcome.message;
    // A command typed into the LAB> line stands on no line of its own: its step's.
    const int line = step.line > 0 ? step.line : run->lesson.steps[run->steps_done].line;
    if (!outcome.done && !run->users_file_kept)
      run->failed(line, run->steps_done, "the lab command was refused: " + outcome.message);
  };
  // Each exercise's answer is typed after its step, and the lesson goes on from
  // there, as a student who reached the goal would.
  for (std::size_t step = 0; step < lesson.steps.size(); ++step) {
    type_lesson_steps(frame, lesson, step, step + 1, [run](std::size_t done) { run->step_done(done); });
    const std::vector<LessonKeys>& answer = lesson.steps[step].answer;
    for (std::size_t k = 0; k < answer.size(); ++k)
      frame_type_script_text(frame, answer[k].script,
                             k + 1 == answer.size() ? std::function<void()>([run, step] { run->answer_typed(step); })
                                                    : std::function<void()>(),
                             {answer[k].line, answer[k].column, true});
  }
  return [run](int status) { return run->finish(status); };
}
