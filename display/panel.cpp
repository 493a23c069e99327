#include "display/panel.h"

#include <cstdio>

#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "state/app_state.h"

namespace {

constexpr int16_t panel_left = 328;
constexpr int panel_rows = 8;

using HelpPage = const char* const[panel_rows];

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

void draw_number(const ScreenLayout& layout, int16_t x, int16_t row, const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  draw_text(layout, x, row, text);
}

void draw_integer(const ScreenLayout& layout, int16_t x, int16_t row, int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  draw_text(layout, x, row, text);
}

void draw_help_page(const ScreenLayout& layout, HelpPage page) {
  for (int16_t row = 0; row < panel_rows; ++row) draw_text(layout, panel_left, row, page[row]);
}

void draw_parameter_page(const AppState& app) {
  const ScreenLayout& layout = app.layout;
  const TransformSide& side = current_side(app);
  static const char* const coefficient_labels[6] = {"a:", "b:", "c:", "d:", "e:", "f:"};

  draw_text(layout, panel_left, 2, "LENGTH:");
  draw_text(layout, panel_left, 4, "ALPHA:");
  draw_text(layout, panel_left, 5, "BETA:");
  draw_text(layout, panel_left, 6, "LEVELS:");
  for (int16_t row = 0; row < 6; ++row) draw_text(layout, 512, row, coefficient_labels[row]);
  draw_text(layout, 424, 6, "SIGNAL MSE:");

  draw_integer(layout, 384, 2, app.signal_length);
  draw_number(layout, 376, 4, "%.15g", side.alpha);
  draw_number(layout, 368, 5, "%.15g", side.beta);
  draw_integer(layout, 384, 6, app.levels);
  for (int16_t row = 0; row < 6; ++row) draw_number(layout, 528, row, "%.10g", side.wavelet[row]);
  draw_number(layout, 504, 6, "%.10g", app.signal_mse);

  // The value columns match the fields in which the editor takes the names.
  if (app.recon_mode == 0) {
    draw_text(layout, panel_left, 0, "DECOMPOSITION");
    draw_text(layout, panel_left, 1, "SIG. IN:");
    draw_text(layout, 384, 1, side.signal_name);
    draw_text(layout, panel_left, 3, "COF. OUT:");
    draw_text(layout, 392, 3, side.coef_name);
  } else {
    draw_text(layout, panel_left, 0, "RECONSTRUCTION");
    draw_text(layout, panel_left, 1, "SIG. OUT:");
    draw_text(layout, 392, 1, side.signal_name);
    draw_text(layout, panel_left, 3, "COF. IN:");
    draw_text(layout, 384, 3, side.coef_name);
  }
}

}  // namespace

void draw_panel(const AppState& app) {
  const ScreenLayout& layout = app.layout;
  setfillstyle(fill_empty, 0);
  // The clear stops at the band's last row: one row further would take the top
  // of the peak label of the band below, which is not drawn again.
  bar(panel_left, 0, 639, layout.band_extent);
  setfillstyle(fill_solid, colour_white);
  draw_text(layout, 128, 0, "WAVELET TRANSFORM DEMO");
  switch (app.help_page) {
    case 0: draw_parameter_page(app); break;
    case 1: draw_help_page(layout, help_page_1); break;
    case 2: draw_help_page(layout, help_page_2); break;
    default: break;
  }
}
