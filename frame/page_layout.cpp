#include "frame/page_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/frame_rules.h"
#include "platform/screen_fit.h"

namespace {

constexpr int unbounded = 1 << 24;

struct Fit {
  int frame_w, frame_h;
  bool fine;
  int quantum;
};

const ScreenShape& shape() { return frame_rules().setup.shape; }

// The picture's height for its width: the shape's, to the nearest whole run of
// CSS pixels (a box's height is one too), never below the framebuffer's.
int picture_height(int width, const Fit& fit) {
  const int q = fit.quantum;
  const int h = (shape().height_for(width) + q / 2) / q * q;
  return h >= fit.frame_h ? h : (fit.frame_h + q - 1) / q * q;
}

// Whether a box `width` wide keeps the shape to a quarter of a quantum.
bool keeps_shape(int width, const Fit& fit) {
  return std::abs(picture_height(width, fit) - shape().height_for(width)) * 4 <= fit.quantum;
}

// The narrowest picture a box can hold: the framebuffer's size or just above.
int least_width(const Fit& fit) {
  int width = (fit.frame_w + fit.quantum - 1) / fit.quantum * fit.quantum;
  while (!keeps_shape(width, fit)) width += fit.quantum;
  return width;
}

// The widest picture for a space, 0 when not even the framebuffer's own size fits.
int picture_width(int w, int h, const Fit& fit) {
  const int most = static_cast<int>(std::min<int64_t>(w, int64_t{h} * shape().across / shape().down));
  // Rounded to the quantum, the height may grow a little: keep it in the space.
  const auto fits = [&](int width) { return width <= w && picture_height(width, fit) <= h; };
  if (most < fit.frame_w) return 0;
  const int whole = whole_screen_width(shape(), w, h, fit.frame_w);
  // Fine pixels: a picture at 1x would be small to read, and a whole step that
  // leaves a quarter of the space empty is not worth it.
  const bool take_space = fit.fine && (whole < 2 * fit.frame_w || whole * 4 < most * 3);
  const int wanted = take_space ? most : whole;
  // The nearest width a box can take: below where fine pixels allow a fraction,
  // else above, so that no column covers fewer device pixels than the whole step.
  // Of those, one whose height keeps the shape to a quarter of a quantum.
  const int q = fit.quantum;
  const auto shaped = [&](int width) { return keeps_shape(width, fit) && fits(width); };
  const int down = wanted / q * q;
  if (down == wanted && shaped(down)) return down;
  if (fit.fine)
    for (int width = down; width >= fit.frame_w && width > down - 4 * q; width -= q)
      if (shaped(width)) return width;
  for (int width = down + q; width <= most && width <= down + 4 * q; width += q)
    if (shaped(width)) return width;
  return 0;
}

PageLayout laid_out(bool stacked, int width, int gap, bool view, int area_w, int area_h, const Fit& fit) {
  PageLayout l;
  l.stacked = view && stacked;
  l.width = width;
  l.height = picture_height(width, fit);
  l.gap = view ? gap : 0;
  l.across = view && !stacked ? 2 * width + gap : width;
  l.down = view && stacked ? 2 * l.height + gap : l.height;
  l.quantum = fit.quantum;
  l.scrolls = l.across > area_w || l.down > area_h;
  l.direct = width % fit.frame_w == 0 && l.height % fit.frame_h == 0;
  return l;
}

}  // namespace

int layout_quantum(double ratio) {
  for (int q = 1; q < 64; ++q) {
    const double css = q / ratio;
    if (std::abs(css - std::round(css)) < 1e-6) return q;
  }
  return 64;
}

PageLayout page_layout(int area_w, int area_h, double ratio, int frame_w, int frame_h, bool view) {
  const Fit fit{frame_w, frame_h, ratio >= 2, layout_quantum(ratio)};
  const int gap = static_cast<int>(std::lround(shape().view_gap * ratio));
  // Where nothing fits: the framebuffer's size, or the nearest a box can take.
  const auto at_least = [&](int w) { return w ? w : least_width(fit); };
  if (!view) {
    const int w = picture_width(area_w, area_h, fit);
    return laid_out(false, w ? w : at_least(picture_width(area_w, unbounded, fit)), gap, false, area_w, area_h, fit);
  }
  const int beside = picture_width((area_w - gap) / 2, area_h, fit);
  const int below = picture_width(area_w, (area_h - gap) / 2, fit);
  if (beside || below) return laid_out(below > beside, std::max(beside, below), gap, true, area_w, area_h, fit);
  // Neither fits: side by side if the width allows, the space scrolling down;
  // else one below the other, as wide as the space allows.
  if (const int w = picture_width((area_w - gap) / 2, unbounded, fit))
    return laid_out(false, w, gap, true, area_w, area_h, fit);
  return laid_out(true, at_least(picture_width(area_w, unbounded, fit)), gap, true, area_w, area_h, fit);
}

std::string page_layout_json(const PageLayout& l) {
  const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  return "{\"stacked\":" + flag(l.stacked) + ",\"width\":" + std::to_string(l.width) +
         ",\"height\":" + std::to_string(l.height) + ",\"gap\":" + std::to_string(l.gap) +
         ",\"across\":" + std::to_string(l.across) + ",\"down\":" + std::to_string(l.down) +
         ",\"quantum\":" + std::to_string(l.quantum) + ",\"scrolls\":" + flag(l.scrolls) +
         ",\"direct\":" + flag(l.direct) + "}";
}
