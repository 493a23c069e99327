#pragma once
// The emulated machine's state: one record, reached through machine().
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"

struct ClipRect {
  int left, top, right, bottom;  // inclusive screen coordinates; empty when left > right
  bool empty() const { return left > right || top > bottom; }
};

struct Machine {
  Backend* backend = nullptr;
  int16_t adapter = 0;
  bool open = false;
  int16_t result = 0;  // what graphresult reports
  std::string error_text;  // the backend's reason when opening failed

  int width = 0, height = 0;
  std::vector<uint8_t> pixels;

  // Viewport origin in screen coordinates, and the rectangle output is clipped to.
  int origin_x = 0, origin_y = 0;
  ClipRect viewport{0, -1, 0, -1};
  ClipRect clip{0, -1, 0, -1};

  uint8_t fill_colour = 15;
  bool stroked = false;
  int16_t text_size = 1;
  int16_t mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
  int16_t justify_h = 0, justify_v = 2;

  std::deque<uint16_t> keys;
  int pending_scan = -1;  // second half of an extended key read by getch
  bool fail_image_alloc = false;
};

Machine& machine();  // a backend must be installed before the program runs

void machine_present();

inline constexpr uint8_t drawing_colour = 15;
inline constexpr std::size_t keyboard_buffer_keys = 15;

// Screen coordinates; the caller has clipped.
void fill_screen_rect(const ClipRect& r, uint8_t colour);
// Viewport coordinates; clipped here, once per call.
void draw_line(int x1, int y1, int x2, int y2);

// Integer division rounded toward minus infinity.
inline int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
