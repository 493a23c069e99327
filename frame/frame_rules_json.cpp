// The frame's rules as the page reads them: one JSON object, handed over when
// the module starts.
#include <string>

#include "frame/frame_rules.h"
#include "frame/json_text.h"
#include "engine/limits.h"
#include "lab/lab_command.h"

namespace {

std::string quoted(std::string_view text) { return json_string(text); }

std::string_view command_name(FrameCommand command) {
  switch (command) {
    case FrameCommand::toggle_view:
      return "view";
    case FrameCommand::lab_line:
      return "lab";
  }
  return "";
}

template <class T, class Each>
std::string list(std::span<const T> items, Each each) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += each(items[i]);
  }
  out += ']';
  return out;
}

}  // namespace

std::string frame_rules_json() {
  const FrameRules& r = frame_rules();
  const FrameSetup& s = r.setup;
  const auto number = [](auto n) { return std::to_string(n); };
  return "{\"noteLeastMs\":" + number(s.note_least_ms) +
         ",\"audioLingerMs\":" + number(s.audio_linger_ms) +
         ",\"stripLineRows\":" + number(s.strip_line_rows) +
         ",\"shape\":{\"across\":" + number(s.shape.across) + ",\"down\":" + number(s.shape.down) +
         ",\"viewGap\":" + number(s.shape.view_gap) + "}" +
         ",\"pictureScales\":" + list(s.picture_scales, number) +
         ",\"pictureNames\":" + number(s.picture_names) +
         ",\"frameKeys\":" + list(r.frame_keys, [](const FrameKeyRule& k) {
           return "{\"key\":" + quoted(k.key) + ",\"command\":" + quoted(command_name(k.command)) +
                  ",\"label\":" + quoted(k.label) + "}";
         }) +
         ",\"pageKeys\":" + list(r.page_keys, [](std::string_view k) { return quoted(k); }) +
         ",\"adapters\":" + list(r.adapters, [](const AdapterName& a) {
           return "{\"name\":" + quoted(a.name) + ",\"label\":" + quoted(a.label) + "}";
         }) +
         ",\"lab\":{\"wavelets\":" + list(named_wavelets(), [](const NamedWavelet& w) { return quoted(w.name); }) +
         ",\"examples\":" + list(lab_formula_examples(), [](std::string_view e) { return quoted(e); }) +
         ",\"samples\":" + number(max_samples) + ",\"levels\":" + number(max_levels) + "}" +
         "}";
}
