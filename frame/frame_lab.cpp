#include "frame/frame_lab.h"

#include <string>

#include "frame/frame.h"
#include "platform/keys.h"

namespace {

struct LabState {
  const AppState* waiting = nullptr;
  std::function<void(const AppState&)> view;
  ViewSettings settings;
  bool open = false;
  std::string line;
  bool message_shown = false;
};

LabState& lab() {
  static LabState state;
  return state;
}

constexpr std::string_view prompt = "LAB> ";

void show_line() { frame_strip(frame_lab_line_text()); }

}  // namespace

const ViewSettings& frame_view_settings() { return lab().settings; }

std::function<void(const AppState&)> frame_watch(std::function<void(const AppState&)> view) {
  lab().view = std::move(view);
  return [](const AppState& app) {
    lab().waiting = &app;
    if (lab().view) lab().view(app);
  };
}

LabOutcome frame_run_lab(std::string_view command) {
  LabState& s = lab();
  const LabOutcome outcome = run_lab_step(command, s.waiting);
  if (outcome.common_scale) {
    s.settings.common_scale = *outcome.common_scale;
    if (s.view && s.waiting) s.view(*s.waiting);
  }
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
      frame_run_lab(command);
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
