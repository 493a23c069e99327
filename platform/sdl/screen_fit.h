#pragma once
// Where the emulated screen stands in the window: the old monitor's 4:3 shape,
// centred with black bars. The width is a whole multiple of the framebuffer's
// where one fits, so every column is equally wide; the rows follow the 4:3 shape
// and, since that height is never below the framebuffer's, no row is lost.
#include <algorithm>
#include <cstdint>

struct ScreenRect {
  int x, y, w, h;
  bool operator==(const ScreenRect&) const = default;
};

// Everything the window shows: the screen and, right below it, the note strip,
// `strip_rows` rows of the framebuffer's width drawn with the screen's column
// width both ways, so that its letters keep their shape. The two are centred
// together; the strip takes its height from the screen's, so a window resized
// taller or wider shows the strip in the bars below the screen.
struct WindowLayout {
  ScreenRect screen, strip;
  bool operator==(const WindowLayout&) const = default;
};

inline WindowLayout fit_window(int out_w, int out_h, int frame_w, int strip_rows) {
  // Largest width whose 4:3 height and strip fit the output.
  const auto by_height = static_cast<int>(int64_t{out_h} * 4 * frame_w / (3 * frame_w + 4 * strip_rows));
  const int most_w = std::min(out_w, by_height);
  const int scale = most_w / frame_w;
  const int w = scale >= 1 ? scale * frame_w : most_w;
  const int h = w * 3 / 4;
  const int strip_h = strip_rows * w / frame_w;
  const int x = (out_w - w) / 2, y = (out_h - h - strip_h) / 2;
  return {{x, y, w, h}, {x, y + h, w, strip_h}};
}

inline ScreenRect fit_screen(int out_w, int out_h, int frame_w) { return fit_window(out_w, out_h, frame_w, 0).screen; }
