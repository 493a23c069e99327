#include "frame/script_runner.h"

#include "files/file_status.h"
#include "files/whole_file.h"
#include "frame/frame.h"
#include "frame/lab_step.h"
#include "lab/lab_command.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "program/field_rules.h"

namespace {

// The key someone else's script types, as the keeper lets it: the Enter that would
// make O or W replace a file of the user's becomes an Esc, which cancels the entry.
uint16_t kept_key(Frame& frame, const ScriptStep& step) {
  ScriptRunner::Writing& w = frame.runner.writing;
  const char c = static_cast<char>(step.key & 0xFF);
  if (w.typing && step.key == key_enter) {
    w.typing = false;
    std::string path;
    if (const std::optional<KeeperRefusal> refused = keeper_refuses(frame.keeper, w.name, path)) {
      if (refused->users_file && frame.hooks.kept) frame.hooks.kept(step, *refused);
      return key_esc;
    }
    w.written = path;
  } else if (w.typing && c >= 32 && c < 127) {
    w.name += field_keeps(c);
  } else if (w.typing && step.key == key_backspace) {
    if (!w.name.empty()) w.name.pop_back();
  } else {
    const FieldRule* field = field_opened_by(step.key);
    w.typing = field && field->writes;
    w.name.clear();
  }
  return step.key;
}

// What O or W wrote for someone else's script is its own once the command is done:
// its later steps may write it again.
void take_written(Frame& frame) {
  std::string& written = frame.runner.writing.written;
  if (written.empty() || !machine_between_commands()) return;
  std::string text;
  if (read_whole_file(written, text) == FileStatus::done) keeper_wrote(frame.keeper, written, text);
  written.clear();
}

// The runner's turn, whenever the fed keys have run out: steps are handed over
// until one key is fed (or a lab command fed its own). True while more is queued.
bool feed(Frame& frame) {
  ScriptRunner& runner = frame.runner;
  take_written(frame);
  if (runner.paused) return false;
  while (!runner.paused && (!runner.lab_next.empty() || !runner.scripts.empty())) {
    if (!machine().fed.empty()) return true;
    if (!runner.lab_next.empty()) {
      ScriptStep step;
      step.kind = ScriptStep::Kind::lab;
      step.lab = std::move(runner.lab_next.front().command);
      const bool foreign = runner.lab_next.front().foreign;
      runner.lab_next.pop_front();
      frame_run_lab(frame, step, foreign);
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
    const ScriptSource& source = script.source;
    if (step.line == 1) {
      step.column += source.column - 1;
      if (step.kind == ScriptStep::Kind::lab) step.lab_column += source.column - 1;
    }
    step.line += source.line - 1;
    switch (step.kind) {
      case ScriptStep::Kind::shot:
        if (frame.hooks.shot) frame.hooks.shot(step);
        break;
      case ScriptStep::Kind::lab:
        frame_run_lab(frame, step, source.foreign);
        break;
      case ScriptStep::Kind::key:
        // A frame key acts as when it is pressed; the program never sees it.
        runner.typing_foreign = source.foreign;
        if (!frame_press(frame, step.key, false)) {
          const uint16_t key = source.foreign ? kept_key(frame, step) : step.key;
          machine_feed_key(key);
        }
        runner.typing_foreign = false;
        break;
    }
  }
  return !machine().fed.empty();
}

std::optional<ScriptError> queue(Frame& frame, std::string own, std::string_view script, std::function<void()> then,
                                 ScriptSource source) {
  frame.runner.scripts.push_back(
      std::make_unique<ScriptRunner::Script>(std::move(own), script, std::move(then), source));
  machine_frame_typing();
  // A lab command waits for the next poll, which comes even without a key.
  machine_want_idle_hook();
  return std::nullopt;
}

// The column of the file name a lab command writes to, when it names one.
int file_column(const ScriptStep& step) {
  const std::size_t to = step.lab.rfind(" to ");
  if (to == std::string::npos) return step.column;
  return step.lab_column + static_cast<int>(step.lab.find_first_not_of(' ', to + 3));
}

// A name someone else's script types into one of the program's name fields (I, O,
// R, W, up to Enter): held to the same rule as the lab's names.
struct TypedName {
  bool typing = false;
  std::string name;
  int line = 0, column = 0;

  std::optional<ScriptError> take(const ScriptStep& step) {
    const char c = static_cast<char>(step.key & 0xFF);
    if (typing && step.kind == ScriptStep::Kind::key && step.key == key_enter) {
      typing = false;
      if (const std::optional<std::string> problem = foreign_file_name_problem(name); problem && !name.empty())
        return ScriptError{line, column, name + ": " + *problem};
    } else if (typing && step.kind == ScriptStep::Kind::key && c > 32 && c < 127) {
      name += c;
      if (name.size() == 1) line = step.line, column = step.column;
      return std::nullopt;
    }
    const FieldRule* field = step.kind == ScriptStep::Kind::key ? field_opened_by(step.key) : nullptr;
    typing = field && field->kind == FieldKind::file_name;
    name.clear();
    return std::nullopt;
  }
};

}  // namespace

std::optional<ScriptError> check_script(std::string_view script, bool foreign) {
  KeyScriptReader reader(script);
  TypedName typed;
  for (ScriptStep step; reader.next(step);) {
    if (foreign)
      if (std::optional<ScriptError> error = typed.take(step)) return error;
    if (step.kind != ScriptStep::Kind::lab) continue;
    LabError error;
    const std::optional<LabCommand> command = parse_lab_command(step.lab, error, step.lab_column);
    if (!command) return ScriptError{step.line, error.column > 0 ? error.column : step.column, error.message};
    if (!foreign || command->verb == LabVerb::wavelet || command->verb == LabVerb::scale) continue;
    if (const std::optional<std::string> problem = foreign_file_name_problem(command->file))
      return ScriptError{step.line, file_column(step), command->file + ": " + *problem};
  }
  return reader.error();
}

void frame_install_runner(Frame& frame) {
  machine_on_feed([&frame] { return feed(frame); });
}

std::optional<ScriptError> frame_type_script(Frame& frame, std::string script, std::function<void()> then,
                                             ScriptSource source) {
  if (std::optional<ScriptError> error = check_script(script, source.foreign)) return error;
  return queue(frame, std::move(script), {}, std::move(then), source);
}

std::optional<ScriptError> frame_type_script_text(Frame& frame, std::string_view script, std::function<void()> then,
                                                  ScriptSource source) {
  if (std::optional<ScriptError> error = check_script(script, source.foreign)) return error;
  return queue(frame, {}, script, std::move(then), source);
}

void frame_run_lab_next(Frame& frame, std::string command, bool foreign) {
  frame.runner.lab_next.push_back({std::move(command), foreign});
  machine_frame_typing();
  machine_want_idle_hook();
}
