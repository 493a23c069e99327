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

// The window's pieces: the program's screen; the wavelet view beside it on its
// right when shown (w 0 when not), at the same size and 4:3 shape with a gap
// between them; and the note strip right below the screen, `strip_rows` rows of
// the framebuffer drawn at the screen's column width both ways, so that its
// letters keep their shape (h 0 without a strip). The whole is centred; a window
// resized larger shows the strip in the bars below the screen.
struct WindowLayout {
  ScreenRect picture, view, strip;
};

inline constexpr int view_gap = 8;

inline WindowLayout window_layout(int out_w, int out_h, int frame_w, bool view_shown, int strip_rows = 0) {
  const int each_w = view_shown ? std::max(1, (out_w - view_gap) / 2) : out_w;
  // Largest width whose 4:3 height and strip fit the output.
  const auto by_height = static_cast<int>(int64_t{out_h} * 4 * frame_w / (3 * frame_w + 4 * strip_rows));
  const int most_w = std::min(each_w, by_height);
  const int scale = most_w / frame_w;
  const int w = scale >= 1 ? scale * frame_w : most_w;
  const int h = w * 3 / 4;
  const int strip_h = strip_rows * w / frame_w;
  const int x = (out_w - (view_shown ? 2 * w + view_gap : w)) / 2;
  const int y = (out_h - h - strip_h) / 2;
  return {{x, y, w, h}, view_shown ? ScreenRect{x + w + view_gap, y, w, h} : ScreenRect{0, 0, 0, 0},
          {x, y + h, w, strip_h}};
}

inline ScreenRect fit_screen(int out_w, int out_h, int frame_w) { return window_layout(out_w, out_h, frame_w, false).picture; }
