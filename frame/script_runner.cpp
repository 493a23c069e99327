#include "frame/script_runner.h"

#include "frame/frame.h"
#include "frame/lab_step.h"
#include "lab/lab_command.h"
#include "platform/machine.h"

namespace {

// The runner's turn, whenever the fed keys have run out: steps are handed over
// until one key is fed (or a lab command fed its own). True while more is queued.
bool feed(Frame& frame) {
  ScriptRunner& runner = frame.runner;
  while (!runner.lab_next.empty() || !runner.scripts.empty()) {
    if (!machine().fed.empty()) return true;
    if (!runner.lab_next.empty()) {
      ScriptStep step;
      step.kind = ScriptStep::Kind::lab;
      step.lab = std::move(runner.lab_next.front());
      runner.lab_next.pop_front();
      frame_run_lab(frame, step);
      continue;
    }
    ScriptRunner::Script& script = *runner.scripts.front();
    ScriptStep step;
    if (!script.reader.next(step)) {
      // Popped first: `then` may queue the next script (a lesson's Next).
      const std::function<void()> then = std::move(script.then);
      runner.scripts.pop_front();
      if (then) then();
      continue;
    }
    if (step.line == 1) step.column += script.column - 1;
    step.lab_column += step.line == 1 ? script.column - 1 : 0;
    step.line += script.line - 1;
    switch (step.kind) {
      case ScriptStep::Kind::shot:
        if (frame.hooks.shot) frame.hooks.shot(step);
        break;
      case ScriptStep::Kind::lab:
        frame_run_lab(frame, step);
        break;
      case ScriptStep::Kind::key:
        // A frame key acts as when it is pressed; the program never sees it.
        if (!frame_press(frame, step.key, false)) machine_feed_key(step.key);
        break;
    }
  }
  return !machine().fed.empty();
}

}  // namespace

std::optional<ScriptError> check_script(std::string_view script) {
  KeyScriptReader reader(script);
  for (ScriptStep step; reader.next(step);) {
    if (step.kind != ScriptStep::Kind::lab) continue;
    LabError error;
    if (!parse_lab_command(step.lab, error, step.lab_column))
      return ScriptError{step.line, error.column > 0 ? error.column : step.column, error.message};
  }
  return reader.error();
}

void frame_install_runner(Frame& frame) {
  machine_on_feed([&frame] { return feed(frame); });
}

namespace {

std::optional<ScriptError> queue(Frame& frame, std::string own, std::string_view script, std::function<void()> then,
                                 int line, int column) {
  frame.runner.scripts.push_back(
      std::make_unique<ScriptRunner::Script>(std::move(own), script, std::move(then), line, column));
  machine_frame_typing();
  // A lab command waits for the next poll, which comes even without a key.
  machine_want_idle_hook();
  return std::nullopt;
}

}  // namespace

std::optional<ScriptError> frame_type_script(Frame& frame, std::string script, std::function<void()> then, int line,
                                             int column) {
  const std::string_view text = script;
  if (std::optional<ScriptError> error = check_script(text)) return error;
  return queue(frame, std::move(script), {}, std::move(then), line, column);
}

std::optional<ScriptError> frame_type_script_text(Frame& frame, std::string_view script, std::function<void()> then,
                                                  int line, int column) {
  if (std::optional<ScriptError> error = check_script(script)) return error;
  return queue(frame, {}, script, std::move(then), line, column);
}

void frame_run_lab_next(Frame& frame, std::string command) {
  frame.runner.lab_next.push_back(std::move(command));
  machine_frame_typing();
  machine_want_idle_hook();
}
