#pragma once
// Where the emulated screen stands in the space a front end has for it: the old
// monitor's shape, centred with black bars. The width is a whole multiple of the
// framebuffer's where one fits, so every column is equally wide; the rows follow
// the shape and, since that height is never below the framebuffer's, no row is
// lost. The shape and the gap come from the frame (frame/frame_rules.h).
#include <algorithm>
#include <cstdint>
#include <optional>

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
// between them; and the strip right below them, `strip_h` pixels of the window
// across both (h 0 without a strip). The strip's room is the window's, never
// the screen's: every row and column of the screen stays. The whole is centred;
// a window resized larger shows the strip in the bars below the screen.
struct WindowLayout {
  ScreenRect picture, view, strip;
};

// The widest picture of the shape, with `strip_h` pixels below it, that fits a
// space of w x h: a whole multiple of frame_w where one fits, else the largest
// width, below the framebuffer's own. With `fill`, the largest width always,
// each framebuffer column then the floor or the ceiling of the step wide.
inline int whole_screen_width(const ScreenShape& shape, int w, int h, int frame_w, int strip_h = 0,
                              bool fill = false) {
  const auto by_height = static_cast<int>(int64_t{std::max(0, h - strip_h)} * shape.across / shape.down);
  const int most_w = std::max(1, std::min(w, by_height));
  const int scale = most_w / frame_w;
  return scale >= 1 && !fill ? scale * frame_w : most_w;
}

inline WindowLayout window_layout(const ScreenShape& shape, int out_w, int out_h, int frame_w, bool view_shown,
                                  int strip_h = 0, bool fill = false) {
  const int gap = shape.view_gap;
  const int each_w = view_shown ? std::max(1, (out_w - gap) / 2) : out_w;
  const int w = whole_screen_width(shape, each_w, out_h, frame_w, strip_h, fill);
  const int h = shape.height_for(w);
  const int span = view_shown ? 2 * w + gap : w;
  const int x = (out_w - span) / 2;
  const int y = std::max(0, (out_h - h - strip_h) / 2);
  return {{x, y, w, h}, view_shown ? ScreenRect{x + w + gap, y, w, h} : ScreenRect{0, 0, 0, 0},
          {x, y + h, span, strip_h}};
}

inline ScreenRect fit_screen(const ScreenShape& shape, int out_w, int out_h, int frame_w) {
  return window_layout(shape, out_w, out_h, frame_w, false).picture;
}

// Whole steps leave the screen small where they give it under four fifths of
// the width that would fit: a 640-column screen at 1366x768, say, stays at its
// own size in a display that has room for half as much again.
// When the screen fills the space instead of keeping to whole steps.
enum class FillMode { where_small, always, never };

inline bool whole_steps_leave_it_small(const ScreenShape& shape, int w, int h, int frame_w, int strip_h) {
  const int whole = whole_screen_width(shape, w, h, frame_w, strip_h);
  const int most = whole_screen_width(shape, w, h, frame_w, strip_h, true);
  return int64_t{whole} * 5 < int64_t{most} * 4;
}

// The pixel of a frame `frame_w` by `frame_h` drawn stretched over `r` that the
// point (x, y) of the same space falls on; none outside `r`.
struct FramePixel {
  int x, y;
  bool operator==(const FramePixel&) const = default;
};
inline std::optional<FramePixel> frame_pixel_at(const ScreenRect& r, int frame_w, int frame_h, int x, int y) {
  if (r.w <= 0 || r.h <= 0 || x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) return std::nullopt;
  return FramePixel{static_cast<int>(int64_t{x - r.x} * frame_w / r.w), static_cast<int>(int64_t{y - r.y} * frame_h / r.h)};
}
