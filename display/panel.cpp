/*
 * Repaints the whole panel from the application state: it clears the area, draws the title and
 * then one of three pages, the parameters or one of two help pages. Nothing is remembered between
 * calls, so a changed value shows only after the next draw_panel. All texts pass through
 * draw_text, which turns a row index into a pixel row of the current layout; the small helpers
 * above it differ in where they take x from and how they format the value.
 */
#include "display/panel.h"

#include <cstdio>

#include "display/clear_area.h"
#include "display/panel_fields.h"
#include "platform/graphics.h"
#include "state/app_state.h"

namespace {

constexpr int panel_rows = 8;

using HelpPage = const char* const[panel_rows];

// Blank rows are written as empty strings because draw_text reads the first character of each
// entry. An entry left off the end would be a null pointer.
constexpr HelpPage help_page_1 = {
    "SIGNAL I/O - (I)NPUT READ  (O)UTPUT WRITE",
    "",
    "",
    "TRANSFORM OPERATIONS - SET: (L)EVELS",
    "(T)OGGLE DECOMP/RECON  (E)XECUTE",
    "",
    "F1 - HELP TOGGLE   (M)ORE HELP...",
    "PGUP/PGDN - SCROLL   ESC - EXIT PROGRAM",
};

constexpr HelpPage help_page_2 = {
    "WAVELET COEFFICIENTS - SET: (A)LPHA  (B)ETA",
    "a - f: WAVELET COEFFICIENTS",
    "",
    "EXPANSION COEFFICIENTS - (C)OPY",
    "(P)RUNE  (R)EAD  (V)IEW  (W)RITE (Z)ERO",
    "",
    "F1 - HELP TOGGLE   (M)ORE HELP...",
    "PGUP/PGDN - SCROLL   ESC - EXIT PROGRAM",
};

// An empty text (a blank help row, a file name never set) draws nothing.
void draw_text(const ScreenLayout& layout, int16_t x, int16_t row, const char* text) {
  if (text[0] != '\0') outtextxy(x, layout.panel_row[row], text);
}

void draw_field(const ScreenLayout& layout, const PanelField& field, const char* text) {
  draw_text(layout, field.x, field.row, text);
}

void draw_label(const ScreenLayout& layout, const PanelField& field, const char* text) {
  draw_text(layout, panel_left, field.row, text);
}

// The format must take exactly one double. The longest result of "%.15g" is 22 characters, as in
// -1.23456789012345e-308, so 32 bytes hold it.
void draw_number(const ScreenLayout& layout, int16_t x, int16_t row, const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  draw_text(layout, x, row, text);
}

void draw_number(const ScreenLayout& layout, const PanelField& field, const char* format, double value) {
  draw_number(layout, field.x, field.row, format, value);
}

// Seven characters fit; snprintf cuts a longer number short rather than writing past the end.
void draw_integer(const ScreenLayout& layout, const PanelField& field, int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  draw_field(layout, field, text);
}

void draw_help_page(const ScreenLayout& layout, HelpPage page) {
  for (int16_t row = 0; row < panel_rows; ++row) draw_text(layout, panel_left, row, page[row]);
}

void draw_parameter_page(const AppState& app) {
  const ScreenLayout& layout = app.layout;
  const TransformSide& side = current_side(app);
  static const char* const coefficient_labels[6] = {"a:", "b:", "c:", "d:", "e:", "f:"};

  draw_label(layout, length_field, "LENGTH:");
  draw_label(layout, alpha_field, "ALPHA:");
  draw_label(layout, beta_field, "BETA:");
  draw_label(layout, levels_field, "LEVELS:");
  for (int16_t row = 0; row < 6; ++row) draw_text(layout, coefficient_label_x, row, coefficient_labels[row]);
  draw_field(layout, mse_label_field, "SIGNAL MSE:");

  // Length, levels and the error figure are held once for both sides, while alpha, beta and the
  // coefficients come from the current side.
  draw_integer(layout, length_field, app.signal_length);
  draw_number(layout, alpha_field, "%.15g", side.alpha);
  draw_number(layout, beta_field, "%.15g", side.beta);
  draw_integer(layout, levels_field, app.levels);
  for (int16_t row = 0; row < 6; ++row) draw_number(layout, coefficient_value_x, row, "%.10g", side.wavelet[row]);
  draw_number(layout, mse_field, "%.10g", app.signal_mse);

  // The names stand in the fields in which the editor takes them.
  if (app.side == Side::decomposition) {
    draw_text(layout, panel_left, 0, "DECOMPOSITION");
    draw_label(layout, input_name_field, "SIG. IN:");
    draw_field(layout, input_name_field, side.signal_name);
    draw_label(layout, coef_out_name_field, "COF. OUT:");
    draw_field(layout, coef_out_name_field, side.coef_name);
  } else {
    // Both sides use rows 1 and 3 for their names. A label one character longer moves its field 8
    // pixels right: 384 for "SIG. IN:", 392 for "SIG. OUT:".
    draw_text(layout, panel_left, 0, "RECONSTRUCTION");
    draw_label(layout, output_name_field, "SIG. OUT:");
    draw_field(layout, output_name_field, side.signal_name);
    draw_label(layout, coef_in_name_field, "COF. IN:");
    draw_field(layout, coef_in_name_field, side.coef_name);
  }
}

}  // namespace

ViewRect panel_area(const ScreenLayout& layout) { return {panel_left, 0, 639, layout.band_extent}; }

void draw_panel(const AppState& app) {
  const ScreenLayout& layout = app.layout;
  const ViewRect area = panel_area(layout);
  // Clearing comes first, since a shorter text would leave the end of the old one standing. It
  // also removes the line editor's prompt, which lies in the panel's last row.
  clear_area(area.left, area.top, area.right, area.bottom);
  // The title starts at x 128, left of the cleared area, and is drawn over itself; that works
  // because its text never changes.
  draw_field(layout, title_field, "WAVELET TRANSFORM DEMO");
  switch (app.help_page) {
    case 0: draw_parameter_page(app); break;
    case 1: draw_help_page(layout, help_page_1); break;
    case 2: draw_help_page(layout, help_page_2); break;
    default: break;
  }
}
