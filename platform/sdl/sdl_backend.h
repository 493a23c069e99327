#pragma once
// The window backend: the machine's screen in an SDL window, its keyboard and
// its speaker, in real time.
#include <cstdint>

// What the environment asks of the window, beside the emulated screen.
struct WindowOptions {
  int picture_scale = 1;  // WAVEDEMO_PICTURE_SCALE: 1, 2 or 4 picture pixels a screen pixel
  bool notes = true;      // WAVEDEMO_NOTES: off leaves the note strip out of the window
};

// Reads the options from the environment; false after saying on standard error
// which value is wrong.
bool window_options_from_environment(WindowOptions& options);

// Makes the window backend the machine's backend for the given adapter.
void sdl_install(int16_t adapter, const WindowOptions& options);
