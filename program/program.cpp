#include "program/program.h"

#include "display/levels_view.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "platform/machine.h"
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

int program_main(std::function<void(const AppState&)> watch) {
  AppState app;
  if (graphics_setup(app.layout) != 0) return 255;
  init_state(app);
  if (watch) machine_on_idle([&app, watch = std::move(watch)] { watch(app); });
  draw_levels(app);
  run_command_loop(app);
  machine_on_idle(nullptr);
  graphics_shutdown();
  return 0;
}
