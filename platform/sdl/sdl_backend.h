#pragma once
// The window backend: the machine's screen in an SDL window, its keyboard and
// its speaker, in real time.
#include <cstdint>

#include "platform/frame_setup.h"
#include "platform/screen_fit.h"

// What the environment asks of the window, beside the emulated screen.
struct WindowOptions {
  int picture_scale = 1;  // WAVEDEMO_PICTURE_SCALE: picture pixels a screen pixel, one of the frame's scales
  bool notes = true;      // WAVEDEMO_NOTES: off leaves the note strip out of the window
  // WAVEDEMO_FILL: on fills the display, off keeps whole steps, auto (the
  // default) fills where whole steps leave the screen small.
  FillMode fill = FillMode::where_small;
};

// Reads the options from the environment; false after saying on standard error
// which value is wrong.
bool window_options_from_environment(WindowOptions& options, const FrameSetup& setup);

// Makes the window backend the machine's backend for the given adapter, with
// the frame's numbers.
void sdl_install(int16_t adapter, const WindowOptions& options, const FrameSetup& setup);
