#pragma once
#include <algorithm>

// Where the emulated screen stands in the window: the old monitor's 4:3 shape,
// centred with black bars. The width is a whole multiple of the framebuffer's
// where one fits, so every column is equally wide; the rows follow the 4:3 shape
// and, since that height is never below the framebuffer's, no row is lost.
struct ScreenRect {
  int x, y, w, h;
  bool operator==(const ScreenRect&) const = default;
};

inline ScreenRect fit_screen(int out_w, int out_h, int frame_w) {
  // Largest width with its 4:3 height inside the output.
  const int most_w = out_w * 3 <= out_h * 4 ? out_w : out_h * 4 / 3;
  const int scale = most_w / frame_w;
  const int w = scale >= 1 ? scale * frame_w : most_w;
  const int h = w * 3 / 4;
  return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

// The window's pieces: the program's screen, and the wavelet view beside it on
// its right when shown (w 0 when not), both at the same size and 4:3 shape, the
// pair centred with a gap between them.
struct WindowLayout {
  ScreenRect picture, view;
};

inline constexpr int view_gap = 8;

inline WindowLayout window_layout(int out_w, int out_h, int frame_w, bool view_shown) {
  if (!view_shown) return {fit_screen(out_w, out_h, frame_w), {0, 0, 0, 0}};
  const ScreenRect r = fit_screen(std::max(1, (out_w - view_gap) / 2), out_h, frame_w);
  const int x = (out_w - 2 * r.w - view_gap) / 2;
  return {{x, r.y, r.w, r.h}, {x + r.w + view_gap, r.y, r.w, r.h}};
}
