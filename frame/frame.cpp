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
      lab_line_open(frame);
      break;
  }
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
