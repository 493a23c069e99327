// The frame's rules as the page reads them: one JSON object, handed over when
// the module starts.
#include <string>

#include "frame/frame_rules.h"
#include "frame/json_text.h"
#include "engine/limits.h"
#include "lab/lab_command.h"
#include "lab/lab_form.h"
#include "platform/keys.h"
#include "program/field_rules.h"

namespace {

std::string quoted(std::string_view text) { return json_string(text); }

// The page's word for a frame key's action, sent as "command" in frame_rules_json: F3's rule gives
// "page". The switch names each command without a default; the empty word after it is for a value
// outside the enum.
std::string_view command_name(FrameCommand command) {
  switch (command) {
    case FrameCommand::toggle_view:
      return "view";
    case FrameCommand::lab_line:
      return "lab";
    case FrameCommand::turn_view_page:
      return "page";
  }
  return "";
}

// Writes a span as a JSON array. `each` must return finished JSON, since nothing is quoted or
// escaped here: the picture scales 1, 2, 4 with `number` give [1,2,4], and an empty span gives [].
template <class T, class Each>
std::string list(std::span<const T> items, Each each) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The comma goes before every item but the first, as JSON allows none after the last.
    if (i) out += ',';
    out += each(items[i]);
  }
  out += ']';
  return out;
}

std::string choices(std::span<const LabChoice> items) {
  return list(items, [](const LabChoice& c) { return "{\"word\":" + quoted(c.word) + ",\"label\":" + quoted(c.label) + "}"; });
}

}  // namespace

// Puts the shared rules, the program's field rules and the lab form's defaults into one object.
// Each text value passes through quoted, so a quote or backslash in a label or formula cannot
// break the JSON; numbers and true or false stand bare.
std::string frame_rules_json() {
  const FrameRules& r = frame_rules();
  const FrameSetup& s = r.setup;
  const LabFormDefaults& d = lab_form_defaults();
  // Generic, so that it serves single values of different integer types and also works as the
  // `each` of list.
  const auto number = [](auto n) { return std::to_string(n); };
  // Every member after the first brings its own leading comma, so a new one can go between any
  // two. The names on the left are what the page reads, and must change together with it.
  return "{\"noteLeastMs\":" + number(s.note_least_ms) +
         ",\"audioLingerMs\":" + number(s.audio_linger_ms) +
         ",\"stripLineRows\":" + number(s.strip_line_rows) +
         ",\"shape\":{\"across\":" + number(s.shape.across) + ",\"down\":" + number(s.shape.down) +
         ",\"viewGap\":" + number(s.shape.view_gap) + "}" +
         ",\"pictureScales\":" + list(s.picture_scales, number) +
         ",\"pictureNames\":" + number(s.picture_names) +
         ",\"frameKeys\":" + list(r.frame_keys, [](const FrameKeyRule& k) {
           // As a key script types it, for the page's links.
           return "{\"key\":" + quoted(k.key) + ",\"script\":" + quoted(key_name(*key_from_name(k.key))) +
                  ",\"command\":" + quoted(command_name(k.command)) +
                  ",\"label\":" + quoted(k.label) + ",\"withView\":" + (k.with_view ? "true" : "false") + "}";
         }) +
         ",\"pageKeys\":" + list(r.page_keys, [](std::string_view k) { return quoted(k); }) +
         ",\"adapters\":" + list(r.adapters, [](const AdapterName& a) {
           return "{\"name\":" + quoted(a.name) + ",\"label\":" + quoted(a.label) + "}";
         }) +
         ",\"fields\":" + list(field_rules(), [&](const FieldRule& f) {
           // The field's key is a single char with no terminator, so the view is given its address
           // and a length of 1.
           return "{\"key\":" + quoted(std::string_view(&f.key, 1)) + ",\"name\":" + quoted(f.name) +
                  ",\"kind\":" + quoted(f.kind == FieldKind::number ? "number" : "file name") +
                  ",\"width\":" + number(f.width) + "}";
         }) +
         ",\"lab\":{\"wavelets\":" + list(named_wavelets(), [](const NamedWavelet& w) { return quoted(w.name); }) +
         ",\"examples\":" + list(lab_formula_examples(), [](std::string_view e) { return quoted(e); }) +
         ",\"samples\":" + number(max_samples) + ",\"levels\":" + number(max_levels) +
         ",\"sides\":" + choices(d.sides) + ",\"modes\":" + choices(d.modes) + ",\"value\":" + quoted(d.value) +
         ",\"universal\":" + (d.universal ? "true" : "false") + ",\"formula\":" + quoted(d.formula) +
         ",\"length\":" + number(d.length) + ",\"scales\":" + choices(d.scales) +
         ",\"drawnFile\":" + quoted(d.drawn_file) +
         ",\"maps\":" + choices(d.maps) + "}" +
         "}";
}
