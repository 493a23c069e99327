/*
 * Decides who gets a key or a click: the paused script, the LAB> line, the frame's own keys or the
 * program. frame_install hands the machine callbacks that all come back to the one Frame, by
 * reference, so it must outlive them. frame_watch notes the program's state at each wait, which a
 * page turn uses to redraw the view.
 */
#include "frame/frame.h"

#include "lab/lab_form.h"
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
    case FrameCommand::turn_view_page:
      frame_turn_view_page(frame);
      break;
  }
}

bool with_view_only(uint16_t key) {
  // A name that gives no key is an empty optional, which equals no key code, so such a rule never
  // matches.
  for (const FrameKeyRule& rule : frame_rules().frame_keys)
    if (rule.with_view && key_from_name(rule.key) == key) return true;
  return false;
}

}  // namespace

void frame_install(Frame& frame) {
  for (const FrameKeyRule& rule : frame_rules().frame_keys)
    if (const std::optional<uint16_t> key = key_from_name(rule.key))
      frame.keys.add(*key, [&frame, command = rule.command] { run(frame, command); });
  machine_on_frame_key([&frame](uint16_t key, bool repeat) { return frame_press(frame, key, repeat); });
  machine_on_view_click([&frame](int x, int y, int width, int height) { frame_click_view(frame, x, y, width, height); });
  frame_install_runner(frame);
}

bool frame_press(Frame& frame, uint16_t key, bool repeat) {
  ScriptRunner& runner = frame.runner;
  // Comes before the line and the frame keys: the key that ends a pause is used up here and does
  // nothing else. Keys typed by someone else's script do not end it.
  if (runner.paused && !runner.typing_foreign) {
    runner.paused = false;
    frame.lab_line.message_shown = false;
    frame_strip("");
    machine_frame_typing();
    machine_want_idle_hook();
    return true;
  }
  // Asked ahead of the frame keys, or F2 on an open line would reopen it and clear its text.
  if (lab_line_take(frame, key)) return true;
  // F3 is in frame.keys even while the view is hidden, so it must be turned away before take.
  if (!frame_view_shown() && with_view_only(key)) return false;
  return frame.keys.take(key, repeat);
}

void frame_turn_view_page(Frame& frame) {
  frame.view_settings.page = next_view_page(frame.view_settings.page);
  // Mid-command the state is not the one to draw; the command's end draws the view.
  if (frame.view && frame.waiting && machine_between_commands()) frame.view(*frame.waiting);
}

// Typed as the lab types angles, so that the panel shows them and a link or a
// lesson made from what was typed replays them.
void frame_click_view(Frame& frame, int x, int y, int width, int height) {
  if (!frame_view_shown() || frame.view_settings.page != ViewPage::map) return;
  if (const std::optional<MapPick> pick = map_pick(x, y, width, height))
    frame_run_lab_next(frame, lab_angles_form(pick->alpha, pick->beta, ""));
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
  machine().strip_text = text;
  machine().backend->strip_text(text);
}

void frame_show_view(bool shown) { machine().backend->set_view_shown(shown); }

bool frame_view_shown() { return machine().backend->view_shown(); }
