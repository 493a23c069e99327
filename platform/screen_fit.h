#pragma once
// Where the emulated screen stands in the space a front end has for it: the old
// monitor's shape, centred with black bars. The width is a whole multiple of the
// framebuffer's where one fits, so every column is equally wide; the rows follow
// the shape and, since that height is never below the framebuffer's, no row is
// lost. The shape and the gap come from the frame (frame/frame_rules.h).
#include <algorithm>
#include <cstdint>

struct ScreenRect {
  int x, y, w, h;
  bool operator==(const ScreenRect&) const = default;
};

// The screen's shape, `across` by `down`, and the gap between it and the view.
struct ScreenShape {
  int across = 0, down = 0;
  int view_gap = 0;
  // The height of a picture `w` wide.
  constexpr int height_for(int w) const { return w * down / across; }
};

// The window's pieces: the program's screen; the wavelet view beside it on its
// right when shown (w 0 when not), at the same size and shape with the gap
// between them; and the note strip right below the screen, `strip_rows` rows of
// the framebuffer drawn at the screen's column width both ways, so that its
// letters keep their shape (h 0 without a strip). The whole is centred; a window
// resized larger shows the strip in the bars below the screen.
struct WindowLayout {
  ScreenRect picture, view, strip;
};

inline WindowLayout window_layout(const ScreenShape& shape, int out_w, int out_h, int frame_w, bool view_shown,
                                  int strip_rows = 0) {
  const int gap = shape.view_gap;
  const int each_w = view_shown ? std::max(1, (out_w - gap) / 2) : out_w;
  // Largest width whose height and strip fit the output.
  const auto by_height = static_cast<int>(int64_t{out_h} * shape.across * frame_w /
                                          (int64_t{shape.down} * frame_w + int64_t{shape.across} * strip_rows));
  const int most_w = std::min(each_w, by_height);
  const int scale = most_w / frame_w;
  const int w = scale >= 1 ? scale * frame_w : most_w;
  const int h = shape.height_for(w);
  const int strip_h = strip_rows * w / frame_w;
  const int x = (out_w - (view_shown ? 2 * w + gap : w)) / 2;
  const int y = (out_h - h - strip_h) / 2;
  return {{x, y, w, h}, view_shown ? ScreenRect{x + w + gap, y, w, h} : ScreenRect{0, 0, 0, 0},
          {x, y + h, w, strip_h}};
}

inline ScreenRect fit_screen(const ScreenShape& shape, int out_w, int out_h, int frame_w) {
  return window_layout(shape, out_w, out_h, frame_w, false).picture;
}
