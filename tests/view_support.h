#pragma once
// States of the wavelet view's tests.
#include "program/view_commands.h"
#include "state/app_state.h"

// The start sine decomposed with the six-tap wavelet and rebuilt with the given
// angles: the keys {F1}A..B..E, T, A..B.., C and E.
inline AppState start_sine_rebuilt_with(double alpha, double beta) {
  AppState app;
  init_state(app);
  app.decomposition.alpha = 1.3598037324418;
  app.decomposition.beta = -0.7821063847444;
  redesign_side(app, app.decomposition);
  execute_transform(app);
  toggle_side(app);
  app.reconstruction.alpha = alpha;
  app.reconstruction.beta = beta;
  redesign_side(app, app.reconstruction);
  copy_other_side(app);
  execute_transform(app);
  return app;
}
