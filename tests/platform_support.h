#pragma once
// Helpers for the machine's tests: open a headless screen and look at its pixels.
#include <gtest/gtest.h>

#include <climits>

#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"

// Installs the headless backend and opens graphics on `adapter` directly,
// without the program's screen setup.
inline void open_headless(int16_t adapter) {
  headless_install(adapter);
  int16_t driver = adapter_detect, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), graphics_ok);
}

struct PixelBox {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
  bool empty() const { return count == 0; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The lit pixels of the screen rectangle (x0, y0)-(x1, y1), inclusive.
inline PixelBox lit_pixels(int x0, int y0, int x1, int y1) {
  PixelBox b;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (headless_pixel(x, y)) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
  return b;
}

inline PixelBox lit_pixels() { return lit_pixels(0, 0, headless_screen_width() - 1, headless_screen_height() - 1); }

inline void clear_screen() {
  setviewport(0, 0, static_cast<int16_t>(headless_screen_width() - 1),
              static_cast<int16_t>(headless_screen_height() - 1), 1);
  clearviewport();
}
