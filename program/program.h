#pragma once
#include <cstdint>
#include <functional>

#include "state/app_state.h"

// The program's entry on whatever backend the front end installed: sets up the
// screen and the state, runs the command loop, closes graphics. Returns the exit
// status (0, or 255 when graphics cannot be started). `watch`, when given, is shown
// the state whenever the program waits for a key; it reads it and changes nothing.
int program_main(std::function<void(const AppState&)> watch = {});

// Takes keys and runs their commands until one asks to quit.
void run_command_loop(AppState& app);
// Runs the key's command when the mode allows it, else beeps once (a key the key
// table knows) or twice (one it does not).
void handle_key(AppState& app, uint16_t key);
