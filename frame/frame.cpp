#include "frame/frame.h"

#include "frame/screen_words_record.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace {

void run(Frame& frame, FrameCommand command) {
  switch (command) {
    case FrameCommand::toggle_view:
      frame_show_view(!frame_view_shown());
      break;
    case FrameCommand::lab_line:
      frame.lab_line.open = true;
      frame.lab_line.foreign = frame.runner.typing_foreign;
      frame.lab_line.text.clear();
      frame_strip(lab_line_text(frame.lab_line));
      break;
  }
}

// While the LAB> line is open it takes every key, its own opening key included.
bool lab_line_take(Frame& frame, uint16_t key) {
  LabLine& line = frame.lab_line;
  if (!line.open) {
    if (line.message_shown) {
      line.message_shown = false;
      frame_strip("");
    }
    return false;
  }
  // A command that someone else's script typed a part of is someone else's.
  line.foreign = line.foreign || frame.runner.typing_foreign;
  const char c = static_cast<char>(key & 0xFF);
  if (key == key_esc) {
    line.open = false;
    frame_strip("");
  } else if (key == key_enter) {
    line.open = false;
    if (line.text.find_first_not_of(' ') == std::string::npos) {
      frame_strip("");
    } else {
      frame_run_lab_next(frame, line.text, line.foreign);
    }
  } else if (key == key_backspace) {
    if (!line.text.empty()) line.text.pop_back();
    frame_strip(lab_line_text(line));
  } else if (c >= 32 && c < 127 && line.text.size() < lab_line_width) {
    line.text += c;
    frame_strip(lab_line_text(line));
  }
  return true;
}

}  // namespace

void frame_install(Frame& frame) {
  for (const FrameKeyRule& rule : frame_rules().frame_keys)
    if (const std::optional<uint16_t> key = key_from_name(rule.key))
      frame.keys.add(*key, [&frame, command = rule.command] { run(frame, command); });
  machine_on_frame_key([&frame](uint16_t key, bool repeat) { return frame_press(frame, key, repeat); });
  frame_install_runner(frame);
}

bool frame_press(Frame& frame, uint16_t key, bool repeat) {
  ScriptRunner& runner = frame.runner;
  if (runner.paused && !runner.typing_foreign) {
    runner.paused = false;
    frame.lab_line.message_shown = false;
    frame_strip("");
    machine_frame_typing();
    machine_want_idle_hook();
    return true;
  }
  if (lab_line_take(frame, key)) return true;
  return frame.keys.take(key, repeat);
}

std::function<void(const AppState&)> frame_watch(Frame& frame, std::function<void(const AppState&)> view) {
  frame.view = std::move(view);
  return [&frame](const AppState& app) {
    frame.waiting = &app;
    if (frame.view) frame.view(app);
    if (frame.hooks.waits) frame.hooks.waits();
  };
}

void frame_strip(const std::string& text) {
  machine().backend->strip_text(text);
  screen_words_strip(text);
}

void frame_show_view(bool shown) { machine().backend->set_view_shown(shown); }

bool frame_view_shown() { return machine().backend->view_shown(); }
