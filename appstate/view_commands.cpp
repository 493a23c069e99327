/*
 * Carries out the view's commands on the global app state. recon_mode picks the direction of the
 * transform and the source of a copy: 0 decomposes the input, other values rebuild a signal from
 * the reconstruction pyramid.
 */
#include "appstate/view_commands.h"

#include "appstate/program.h"
#include "display/levels_view.h"
#include "display/line_editor.h"
#include "display/notes.h"
#include "engine/decompose.h"
#include "engine/reconstruct.h"
#include "engine/signal_error.h"
#include "state/app_state.h"

void execute_transform() {
  TransformSide& dec = app.decomposition;
  TransformSide& rec = app.reconstruction;
  if (app.recon_mode == 0) {
    decompose(dec.signal, app.signal_length, dec.lowpass, dec.highpass, dec.filter_length,
              app.levels, dec.pyramid);
  } else {
    reconstruct(rec.pyramid, app.signal_length, rec.lowpass, rec.highpass, rec.filter_length,
                app.levels, rec.signal);
  }
  // Updated in both directions, so after a decomposition it compares the input with whatever the
  // reconstruction side last held.
  app.signal_mse = relative_error(dec.signal, rec.signal, app.signal_length);
}

void copy_other_side() {
  TransformSide& current = current_side();
  TransformSide& other = app.recon_mode == 0 ? app.reconstruction : app.decomposition;
  pyramid_copy(current.pyramid, other.pyramid, app.signal_length, app.levels);
}

void zero_current_side() { pyramid_zero(current_side().pyramid, app.signal_length, app.levels); }

void toggle_side() { app.recon_mode = static_cast<int16_t>(1 - app.recon_mode); }

void toggle_help() { app.help_page = app.help_page == 0 ? 1 : 0; }

// Page 1 leads to 2; from 2, or from 0, it goes to 1.
void switch_help_page() { app.help_page = app.help_page == 1 ? 2 : 1; }

void request_quit() { quit_requested = true; }

void scroll_up() {
  if (app.top_level <= 0) {
    give_note(Note::scroll_at_signal);
    beep();
    return;
  }
  --app.top_level;
  // The new top level is the one that enters at the top, so it is the one drawn.
  ScrollGraph(app.top_level, app.levels, 1);
}

void scroll_down() {
  if (app.top_level >= app.levels) {
    give_note(Note::scroll_at_coarsest);
    beep();
    return;
  }
  ++app.top_level;
  // Three bands are in view, so the level entering at the bottom is two below the top: moving from
  // 1 to 2 draws level 4.
  ScrollGraph(static_cast<int16_t>(app.top_level + 2), app.levels, 0);
}
