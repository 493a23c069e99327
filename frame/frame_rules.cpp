#include "frame/frame_rules.h"

#include <cstdio>

namespace {

constexpr FrameKeyRule frame_key_rules[] = {
    // The program has no command on F12.
    {"F12", FrameCommand::toggle_view, "show or hide the wavelet view"},
    // Nor on F2.
    {"F2", FrameCommand::lab_line, "type a lab command"},
    // Nor on F3: without the view it gets the program's double beep, as before.
    {"F3", FrameCommand::turn_view_page, "turn the wavelet view's page", true},
};

constexpr std::string_view page_key_names[] = {
    "F1", "M", "E", "T", "C", "Z", "V", "A", "B", "L", "P", "I", "O", "R", "W",
    "PgUp", "PgDn", "Up", "Down", "Esc", "Enter", "Backspace",
};

constexpr int picture_scale_choices[] = {1, 2, 4};

const FrameRules rules = {
    .setup =
        {
            // Long enough to read a short line when the next key came at once.
            .note_least_ms = 3000,
            // A running audio device keeps a thread busy even in silence.
            .audio_linger_ms = 2000,
            // One line of the 8-pixel bitmap font with two rows free above and below.
            .strip_line_rows = 12,
            // The old monitor's shape; the gap keeps the view apart from the screen.
            .shape = {.across = 4, .down = 3, .view_gap = 8},
            .picture_name = picture_name,
            .picture_names = 9999,
            .picture_scales = picture_scale_choices,
        },
    .frame_keys = frame_key_rules,
    .page_keys = page_key_names,
    .adapters = adapter_names,
};

}  // namespace

const FrameRules& frame_rules() { return rules; }

std::string picture_name(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "WAVE%04d.PNG", n);
  return name;
}
