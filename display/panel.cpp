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
void draw_text(int16_t x, int16_t row, const char* text) {
  if (text[0] != '\0') outtextxy(x, layout.panel_row[row], text);
}

void draw_number(int16_t x, int16_t row, const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  draw_text(x, row, text);
}

void draw_integer(int16_t x, int16_t row, int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  draw_text(x, row, text);
}

void draw_help_page(HelpPage page) {
  for (int16_t row = 0; row < panel_rows; ++row) draw_text(panel_left, row, page[row]);
}

void draw_parameter_page() {
  const TransformSide& side = current_side();
  static const char* const coefficient_labels[6] = {"a:", "b:", "c:", "d:", "e:", "f:"};

  draw_text(panel_left, 2, "LENGTH:");
  draw_text(panel_left, 4, "ALPHA:");
  draw_text(panel_left, 5, "BETA:");
  draw_text(panel_left, 6, "LEVELS:");
  for (int16_t row = 0; row < 6; ++row) draw_text(512, row, coefficient_labels[row]);
  draw_text(424, 6, "SIGNAL MSE:");

  draw_integer(384, 2, app.signal_length);
  draw_number(376, 4, "%.15g", side.alpha);
  draw_number(368, 5, "%.15g", side.beta);
  draw_integer(384, 6, app.levels);
  for (int16_t row = 0; row < 6; ++row) draw_number(528, row, "%.10g", side.wavelet[row]);
  draw_number(504, 6, "%.10g", app.signal_mse);

  // The value columns match the fields in which the editor takes the names.
  if (app.recon_mode == 0) {
    draw_text(panel_left, 0, "DECOMPOSITION");
    draw_text(panel_left, 1, "SIG. IN:");
    draw_text(384, 1, side.signal_name);
    draw_text(panel_left, 3, "COF. OUT:");
    draw_text(392, 3, side.coef_name);
  } else {
    draw_text(panel_left, 0, "RECONSTRUCTION");
    draw_text(panel_left, 1, "SIG. OUT:");
    draw_text(392, 1, side.signal_name);
    draw_text(panel_left, 3, "COF. IN:");
    draw_text(384, 3, side.coef_name);
  }
}

}  // namespace

void draw_panel() {
  setfillstyle(fill_empty, 0);
  // The clear stops at the band's last row: one row further would take the top
  // of the peak label of the band below, which is not drawn again.
  bar(panel_left, 0, 639, layout.band_extent);
  setfillstyle(fill_solid, colour_white);
  draw_text(128, 0, "WAVELET TRANSFORM DEMO");
  switch (app.help_page) {
    case 0: draw_parameter_page(); break;
    case 1: draw_help_page(help_page_1); break;
    case 2: draw_help_page(help_page_2); break;
    default: break;
  }
}
