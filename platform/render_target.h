#pragma once
// A second framebuffer the machine's drawing calls can be aimed at, for a screen
// beside the program's own.
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/machine.h"

struct RenderTarget {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // one byte a pixel, 0 black to 15 white (platform/grey_levels.h)

  RenderTarget(int w, int h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}
  Framebuffer frame() const { return {pixels.data(), width, height}; }
};

// While one exists, every drawing call draws into the target, with a drawing state
// of its own that starts at the defaults (viewport the whole target, solid white
// fill, bitmap font at size 1, text at left and top), and reports nothing to the
// backend: no text and no clearing reach its log, and its texts reach the
// watches on the target's texts, not the screen's. Its end gives back the screen
// and the program's drawing state (viewport, styles, justification) unchanged.
// One at a time; the program must not be drawing a command's output meanwhile.
class DrawingInto {
 public:
  explicit DrawingInto(RenderTarget& target);
  ~DrawingInto();
  DrawingInto(const DrawingInto&) = delete;
  DrawingInto& operator=(const DrawingInto&) = delete;

 private:
  RenderTarget& target_;
  DrawingState saved_state_;
  Backend* saved_backend_;
};
