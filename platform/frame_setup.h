#pragma once
// What the frame around the screen (frame/, a layer above the machine) tells a
// backend that shows one. The backend keeps none of these numbers itself: the
// window and the page take them from the same table.
#include <cstdint>
#include <span>
#include <string>

#include "platform/screen_fit.h"

struct FrameSetup {
  // A note stays until a key is pressed after it, and at least this long.
  uint32_t note_least_ms = 0;
  // The sound device (or the page's audio) is given back this long after the last tone.
  uint32_t audio_linger_ms = 0;
  // The note strip under the screen, in framebuffer rows a line.
  int strip_line_rows = 0;
  ScreenShape shape;
  // The name of the n-th picture saved (from 1), and how many names there are.
  std::string (*picture_name)(int n) = nullptr;
  int picture_names = 0;
  // Picture pixels a screen pixel, the first the usual one.
  std::span<const int> picture_scales;
};
