#include "frame/frame.h"

#include "files/safe_write.h"
#include "frame/frame_lab.h"
#include "frame/screen_words_record.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/machine.h"

namespace {

FrameKeys& keys() {
  static FrameKeys table;
  return table;
}

void run(FrameCommand command) {
  switch (command) {
    case FrameCommand::toggle_view:
      frame_show_view(!frame_view_shown());
      break;
    case FrameCommand::lab_line:
      frame_lab_line_open();
      break;
  }
}

}  // namespace

FrameKeys& frame_keys() { return keys(); }

void frame_install() {
  keys() = FrameKeys{};
  for (const FrameKeyRule& rule : frame_rules().frame_keys)
    if (const std::optional<uint16_t> key = key_from_name(rule.key))
      keys().add(*key, [command = rule.command] { run(command); });
  // While the LAB> line is open it takes every key, its own opening key included.
  machine_on_frame_key([](uint16_t key, bool repeat) {
    if (frame_lab_line_take(key)) return true;
    return keys().take(key, repeat);
  });
}

// A frame key among typed keys (F12 in a link or a lesson) is the frame's, as
// when it is pressed: it acts at once, and the program never sees it.
void frame_type_keys(std::span<const uint16_t> typed) {
  for (const uint16_t key : typed)
    if (!keys().take(key, false)) machine_feed_key(key);
}

bool frame_type_script(std::string_view script, ScriptError& error) {
  const KeyScript parsed = parse_key_script(script);
  if (parsed.error) {
    error = *parsed.error;
    return false;
  }
  // A lab step is worked out from the state its keys meet, so it waits for the
  // keys before it; frame_lab_queue_script hands the steps over in turn.
  if (!frame_lab_check_script(parsed, error)) return false;
  frame_lab_queue_script(parsed.steps);
  return true;
}

FileStatus frame_write_file(const std::string& name, std::string_view bytes) { return write_file_safely(name, bytes); }

void frame_strip(const std::string& text) {
  machine().backend->strip_text(text);
  screen_words_strip(text);
}

void frame_show_view(bool shown) { machine().backend->set_view_shown(shown); }

bool frame_view_shown() { return machine().backend->view_shown(); }
