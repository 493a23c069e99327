#pragma once
// The state the display benchmarks start from, on the backend already installed:
// the screen set up, the parameter page and six levels, as after F1 and L 6.
#include <benchmark/benchmark.h>

#include "display/screen_setup.h"
#include "state/app_state.h"

// False, with the benchmark skipped, when graphics cannot be set up.
inline bool set_up_six_levels(benchmark::State& state, AppState& app) {
  if (graphics_setup(app.layout) != 0) {
    state.SkipWithError("graphics could not be set up");
    return false;
  }
  init_state(app);
  app.help_page = 0;
  replace_pyramids(app, app.signal_length, 6);
  app.levels = 6;
  return true;
}
