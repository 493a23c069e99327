/*
 * Runs the transform on the current side, copies or zeroes coefficients, and changes the side,
 * help page and scroll position. Most commands only alter the state and leave drawing to
 * handle_key; the two scroll commands call ScrollGraph themselves.
 */
#include "program/view_commands.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "display/levels_view.h"
#include "display/line_editor.h"
#include "display/notes.h"
#include "engine/decompose.h"
#include "engine/rebuild_extent.h"
#include "engine/reconstruct.h"
#include "engine/signal_error.h"
#include "state/app_state.h"

namespace {

// A reconstruction writes only as far as its levels' counts reach; what lies
// beyond is zero, as the rest of the program extends signals, so that the output
// and the rebuilt approximations depend on the state alone, never on an earlier E.
void clear_rebuilt_entries(TransformSide& rec, int16_t levels) {
  std::fill(std::begin(rec.signal), std::end(rec.signal), 0.0);
  // Stops before the last level, whose approximation is the input of the reconstruction: with 3
  // levels, 0 and 1 are cleared and 2 is kept.
  for (int16_t i = 0; i + 1 < levels; ++i) {
    const std::span<double> approximation = rec.pyramid.approximation(i);
    std::fill(approximation.begin(), approximation.end(), 0.0);
  }
}

void note_unwritten_samples(const AppState& app) {
  const int16_t written = rebuilt_samples(app.signal_length, app.levels, app.reconstruction.filter_length);
  if (written >= app.signal_length) return;
  // The first number is the index of the last sample written: 250 written of 256 gives 249 and
  // 256.
  give_note(Note::rebuilt_partly, {std::to_string(written - 1), std::to_string(app.signal_length)});
}

}  // namespace

void execute_transform(AppState& app) {
  TransformSide& dec = app.decomposition;
  TransformSide& rec = app.reconstruction;
  if (app.side == Side::decomposition) {
    decompose(dec.signal, app.signal_length, dec.lowpass, dec.highpass, dec.filter_length,
              app.levels, dec.pyramid);
    app.signal_mse = relative_error(dec.signal, rec.signal, app.signal_length);
  } else {
    // Has to come before the reconstruction, which would otherwise have its results wiped.
    clear_rebuilt_entries(rec, app.levels);
    app.signal_mse = reconstruct_compared(rec.pyramid, app.signal_length, rec.lowpass,
                                          rec.highpass, rec.filter_length, app.levels,
                                          rec.signal, dec.signal);
    note_unwritten_samples(app);
  }
}

void copy_other_side(AppState& app) {
  TransformSide& current = current_side(app);
  const TransformSide& other = other_side(app);
  // Copies coefficients only; the current side keeps its angles, filters and signal.
  pyramid_copy(current.pyramid, other.pyramid);
}

void zero_current_side(AppState& app) { pyramid_zero(current_side(app).pyramid); }

void toggle_side(AppState& app) {
  app.side = app.side == Side::decomposition ? Side::reconstruction : Side::decomposition;
}

void toggle_help(AppState& app) { app.help_page = app.help_page == 0 ? 1 : 0; }

// Never yields 0, so M stays within the help pages; F1 leaves them through toggle_help.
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
  // The level passed is the one coming into view, two below the new top: moving from 0 to 1 passes
  // 3. Near the end it exceeds app.levels.
  ScrollGraph(app, static_cast<int16_t>(app.top_level + 2), Scroll::down);
}
