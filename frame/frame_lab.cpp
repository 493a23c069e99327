#include "frame/frame_lab.h"

#include <string>

#include "frame/frame.h"
#include "lab/lab_command.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace {

struct LabState {
  const AppState* waiting = nullptr;
  std::function<void(const AppState&)> view;
  ViewSettings settings;
  bool open = false;
  std::string line;
  bool message_shown = false;
  std::deque<ScriptStep> queued;  // a script's steps not yet handed over
  std::function<void()> then;     // once they all are
};

LabState& lab() {
  static LabState state;
  return state;
}

constexpr std::string_view prompt = "LAB> ";

void show_line() { frame_strip(frame_lab_line_text()); }

// Hands over the queued steps up to the next lab step that cannot run yet: one
// runs only from the watch (`at_idle`), within the program's own calls (the page
// stores its files by awaiting the browser, which only those may do), when the
// keys before it are all taken and the program waits for its next command.
void hand_over(bool at_idle) {
  LabState& s = lab();
  const Machine& m = machine();
  while (!s.queued.empty()) {
    const ScriptStep& step = s.queued.front();
    if (!step.lab.empty()) {
      if (!at_idle || !m.fed.empty() || !m.keys.empty() || !s.waiting || m.keys_taken_at_idle != m.keys_taken)
        return;
      const std::string command = step.lab;
      s.queued.pop_front();
      frame_run_lab(command);
      continue;
    }
    // A frame key among them is the frame's, as when it is pressed.
    if (step.shot.empty() && !frame_keys().take(step.key, false)) machine_feed_key(step.key);
    s.queued.pop_front();
  }
  if (s.then) {
    const std::function<void()> then = std::move(s.then);
    s.then = nullptr;
    s.message_shown = false;
    then();
  }
}

}  // namespace

const ViewSettings& frame_view_settings() { return lab().settings; }

std::function<void(const AppState&)> frame_watch(std::function<void(const AppState&)> view) {
  lab().view = std::move(view);
  return [](const AppState& app) {
    lab().waiting = &app;
    if (lab().view) lab().view(app);
    hand_over(true);
  };
}

bool frame_lab_check_script(const KeyScript& script, ScriptError& error) {
  for (const ScriptStep& step : script.steps) {
    LabError lab_error;
    // The command starts after "{lab ".
    if (!step.lab.empty() && !parse_lab_command(step.lab, lab_error, step.column + 5)) {
      error = {step.line, lab_error.column > 0 ? lab_error.column : step.column, lab_error.message};
      return false;
    }
  }
  return true;
}

void frame_lab_queue_script(const std::vector<ScriptStep>& steps, std::function<void()> then) {
  lab().queued.insert(lab().queued.end(), steps.begin(), steps.end());
  if (then) lab().then = std::move(then);
  hand_over(false);
  // A lab step waits for the next poll, which runs the watch even without a key.
  machine_want_idle_hook();
}

LabOutcome frame_run_lab(std::string_view command) {
  LabState& s = lab();
  const LabOutcome outcome = run_lab_step(command, s.waiting);
  if (outcome.common_scale) {
    s.settings.common_scale = *outcome.common_scale;
    if (s.view && s.waiting) s.view(*s.waiting);
  }
  if (outcome.done) machine().backend->script_step_typed("{lab " + std::string(command) + "}", outcome.keys.size());
  frame_type_keys(outcome.keys);
  frame_strip(std::string(prompt) + outcome.message);
  s.message_shown = !outcome.message.empty();
  return outcome;
}

void frame_lab_line_open() {
  lab().open = true;
  lab().line.clear();
  show_line();
}

bool frame_lab_line_is_open() { return lab().open; }

std::string frame_lab_line_text() { return std::string(prompt) + lab().line + "_"; }

bool frame_lab_line_take(uint16_t key) {
  LabState& s = lab();
  if (!s.open) {
    // The lab's last words stay until the user goes on.
    if (s.message_shown) {
      s.message_shown = false;
      frame_strip("");
    }
    return false;
  }
  const char c = static_cast<char>(key & 0xFF);
  if (key == key_esc) {
    s.open = false;
    frame_strip("");
  } else if (key == key_enter) {
    s.open = false;
    const std::string command = s.line;
    if (command.find_first_not_of(' ') == std::string::npos) {
      frame_strip("");
    } else {
      ScriptStep step;
      step.lab = command;
      frame_lab_queue_script({step});
    }
  } else if (key == key_backspace) {
    if (!s.line.empty()) s.line.pop_back();
    show_line();
  } else if (c >= 32 && c < 127 && s.line.size() < lab_line_width) {
    s.line += c;
    show_line();
  }
  return true;
}
