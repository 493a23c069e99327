#include "appstate/program.h"

#include "display/levels_view.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "state/app_state.h"

bool quit_requested = false;

void run_command_loop() {
  quit_requested = false;
  while (!quit_requested) {
    // With nothing queued the machine waits for the next event instead of
    // returning at once, so an idle program does not spin.
    if (bioskey(1) == 0) continue;
    handle_key(bioskey(0));
  }
}

int program_main() {
  if (graphics_setup() != 0) return 255;
  init_state();
  draw_levels();
  run_command_loop();
  graphics_shutdown();
  return 0;
}
