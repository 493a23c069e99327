#include "program/view_commands.h"

#include "display/levels_view.h"
#include "display/line_editor.h"
#include "display/notes.h"
#include "engine/decompose.h"
#include "engine/reconstruct.h"
#include "engine/signal_error.h"
#include "state/app_state.h"

void execute_transform(AppState& app) {
  TransformSide& dec = app.decomposition;
  TransformSide& rec = app.reconstruction;
  if (app.side == Side::decomposition) {
    decompose(dec.signal, app.signal_length, dec.lowpass, dec.highpass, dec.filter_length,
              app.levels, dec.pyramid);
    app.signal_mse = relative_error(dec.signal, rec.signal, app.signal_length);
  } else {
    app.signal_mse = reconstruct_compared(rec.pyramid, app.signal_length, rec.lowpass,
                                          rec.highpass, rec.filter_length, app.levels,
                                          rec.signal, dec.signal);
  }
}

void copy_other_side(AppState& app) {
  TransformSide& current = current_side(app);
  const TransformSide& other = other_side(app);
  pyramid_copy(current.pyramid, other.pyramid);
}

void zero_current_side(AppState& app) { pyramid_zero(current_side(app).pyramid); }

void toggle_side(AppState& app) {
  app.side = app.side == Side::decomposition ? Side::reconstruction : Side::decomposition;
}

void toggle_help(AppState& app) { app.help_page = app.help_page == 0 ? 1 : 0; }

void switch_help_page(AppState& app) { app.help_page = app.help_page == 1 ? 2 : 1; }

void request_quit(AppState& app) { app.quit_requested = true; }

void scroll_up(AppState& app) {
  if (app.top_level <= 0) {
    give_note(Note::scroll_at_signal);
    beep();
    return;
  }
  --app.top_level;
  ScrollGraph(app, app.top_level, Scroll::up);
}

void scroll_down(AppState& app) {
  if (app.top_level >= app.levels) {
    give_note(Note::scroll_at_coarsest);
    beep();
    return;
  }
  ++app.top_level;
  ScrollGraph(app, static_cast<int16_t>(app.top_level + 2), Scroll::down);
}
