#include "appstate/program.h"

#include "display/levels_view.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "state/app_state.h"

void run_command_loop(AppState& app) {
  app.quit_requested = false;
  while (!app.quit_requested) {
    // With nothing queued the machine waits for the next event instead of
    // returning at once, so an idle program does not spin.
    if (bioskey(1) == 0) continue;
    handle_key(app, bioskey(0));
  }
}

int program_main() {
  AppState app;
  if (graphics_setup(app.layout) != 0) return 255;
  init_state(app);
  draw_levels(app);
  run_command_loop(app);
  graphics_shutdown();
  return 0;
}
