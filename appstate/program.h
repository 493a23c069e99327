#pragma once
#include <cstdint>

// The program's entry on whatever backend the front end installed: sets up the
// screen and the state, runs the command loop, closes graphics. Returns the exit
// status (0, or 255 when graphics cannot be started).
int program_main();

void run_command_loop();
void handle_key(uint16_t key);
extern bool quit_requested;
