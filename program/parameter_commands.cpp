/*
 * Lets the user type an angle, a level count or a prune depth into a panel field and applies it to
 * the state. Each command reads the text as a number, checks its range and changes the state only
 * if it passes; otherwise a note tells why not.
 */
#include "program/parameter_commands.h"

#include <numbers>
#include <string>

#include "program/number_text.h"
#include "display/line_editor.h"
#include "display/notes.h"
#include "state/app_state.h"

void enter_angle(AppState& app, Angle which) {
  // One buffer, sized by alpha_field, serves both fields.
  static_assert(alpha_field.width == beta_field.width);
  char text[alpha_field.width + 1];
  const bool alpha = which == Angle::alpha;
  const uint8_t count = edit_panel_field(app.layout, alpha ? alpha_field : beta_field, text);
  const double value = read_decimal(text);
  const char* name = alpha ? "ALPHA" : "BETA";
  if (count == 0) {
    give_note(Note::angle_unchanged, {name});
  } else {
    constexpr double pi = std::numbers::pi;
    if (value < -pi || value > pi) {
      give_note(Note::angle_range, {name});
      beep();
    } else {
      TransformSide& side = current_side(app);
      (alpha ? side.alpha : side.beta) = value;
      // Must follow the assignment, as the wavelet and filters are derived from the stored angles.
      redesign_side(app, side);
    }
  }
}

// Halving once per level must leave at least one sample: 100 samples allow 6 levels (100 >> 6 is
// 1) but not 7 (100 >> 7 is 0).
static bool levels_fit(int16_t signal_length, int16_t levels) {
  return (signal_length >> levels) >= 1;
}

void enter_levels(AppState& app) {
  char text[levels_field.width + 1];
  const uint8_t count = edit_panel_field(app.layout, levels_field, text);
  const int16_t n = read_integer(text);
  // A level count the signal is too short for would leave the coarsest levels
  // without storage, so it is refused like any other out-of-range count.
  if (count != 0 && n >= 1 && n <= max_levels && levels_fit(app.signal_length, n)) {
    // Both sides' pyramids are replaced, so the coefficients held until now are dropped.
    replace_pyramids(app, app.signal_length, n);
    app.levels = n;
    return;
  }
  if (count == 0) {
    give_note(Note::levels_unchanged);
  } else if (n >= 1 && n <= max_levels) {
    // 1 << n is the shortest signal that n levels fit: 7 levels need 128 samples.
    give_note(Note::levels_too_many, {std::to_string(n), std::to_string(1 << n), std::to_string(app.signal_length)});
  } else {
    give_note(Note::levels_range);
  }
  beep();
}

void enter_prune_depth(AppState& app) {
  const ScreenLayout& layout = app.layout;
  char text[prune_field.width + 1];
  show_message(layout, prune_prompt_field.x, layout.panel_row[prune_prompt_field.row], "ZERO DETAIL IN TOP   LEVELS");
  const uint8_t count = edit_panel_field(layout, prune_field, text);
  const int16_t k = read_integer(text);
  if (count != 0 && k >= 1 && k <= app.levels) {
    pyramid_prune(current_side(app).pyramid, k);
  } else if (count == 0) {
    give_note(Note::prune_unchanged);
  } else {
    give_note(Note::prune_range, {std::to_string(app.levels)});
  }
}
