// Viewport, clearing, filled bars and one-pixel lines on the framebuffer.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

ClipRect screen_rect(const Machine& m) { return {0, 0, m.width - 1, m.height - 1}; }

int64_t ceil_div(int64_t a, int64_t b) { return -floor_div(-a, b); }

// Steps i of a + step * i (step +1 or -1) that stay within [lo, hi], narrowed into [i0, i1].
void narrow_to(int a, int step, int lo, int hi, int64_t& i0, int64_t& i1) {
  if (step > 0) {
    i0 = std::max<int64_t>(i0, lo - a);
    i1 = std::min<int64_t>(i1, hi - a);
  } else {
    i0 = std::max<int64_t>(i0, a - hi);
    i1 = std::min<int64_t>(i1, a - lo);
  }
}

// Rows of a narrow span are stored byte by byte: a call to memset per row of a
// one-pixel bar costs more than the pixels.
void fill_span(uint8_t* pixels, int width, const ClipRect& r, uint8_t colour) {
  uint8_t* row = pixels + static_cast<std::size_t>(r.top) * width + r.left;
  const int count = r.right - r.left + 1;
  if (count <= 8) {
    for (int y = r.top; y <= r.bottom; ++y, row += width)
      for (int i = 0; i < count; ++i) row[i] = colour;
    return;
  }
  for (int y = r.top; y <= r.bottom; ++y, row += width) std::fill_n(row, count, colour);
}

}  // namespace

void fill_screen_rect(const ClipRect& r, uint8_t colour) {
  Machine& m = machine();
  fill_span(m.pixels.data(), m.width, r, colour);
}

// Step i of n along the major axis moves the minor axis by floor((2 i dm + n) / 2n),
// dm being the minor distance: the nearest pixel, halves rounded up. Clipping only
// narrows the range of i, so the pixels inside the clip rectangle are the same as
// those of the unclipped line. A vertical or horizontal run, where the minor axis
// never moves, is filled straight.
void raster_line(uint8_t* pixels, int width, const ClipRect& c, int x1, int y1, int x2, int y2) {
  if (c.empty()) return;
  if (x1 == x2 || y1 == y2) {
    const ClipRect run = intersect({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, c);
    if (!run.empty()) fill_span(pixels, width, run, drawing_colour);
    return;
  }
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int a1 = x_major ? x1 : y1, a2 = x_major ? x2 : y2;
  const int b1 = x_major ? y1 : x1, b2 = x_major ? y2 : x2;
  const int sa = a2 >= a1 ? 1 : -1, sb = b2 >= b1 ? 1 : -1;
  const int64_t n = std::abs(a2 - a1), dm = std::abs(b2 - b1);
  const int a_lo = x_major ? c.left : c.top, a_hi = x_major ? c.right : c.bottom;
  const int b_lo = x_major ? c.top : c.left, b_hi = x_major ? c.bottom : c.right;

  int64_t i0 = 0, i1 = n;
  narrow_to(a1, sa, a_lo, a_hi, i0, i1);
  // The minor offset k = floor(...) must keep b1 + sb * k inside [b_lo, b_hi].
  const int64_t k_lo = sb > 0 ? b_lo - b1 : b1 - b_hi, k_hi = sb > 0 ? b_hi - b1 : b1 - b_lo;
  if (k_hi < 0 || k_lo > dm) return;
  if (dm > 0) {
    if (k_lo > 0) i0 = std::max(i0, ceil_div(2 * n * k_lo - n, 2 * dm));
    if (k_hi < dm) i1 = std::min(i1, floor_div(2 * n * (k_hi + 1) - n - 1, 2 * dm));
  }
  if (i0 > i1) return;

  const int64_t den = std::max<int64_t>(2 * n, 1);
  int64_t num = 2 * i0 * dm + n, k = num / den, rest = num % den;
  const int pa = x_major ? sa : sa * width, pb = x_major ? sb * width : sb;
  const int64_t start = x_major ? static_cast<int64_t>(b1) * width + a1 : static_cast<int64_t>(a1) * width + b1;
  for (int64_t i = i0; i <= i1; ++i) {
    pixels[start + pa * i + pb * k] = drawing_colour;
    rest += 2 * dm;
    if (rest >= den) rest -= den, ++k;
  }
}

void draw_line(int x1, int y1, int x2, int y2) {
  Machine& m = machine();
  raster_line(m.pixels.data(), m.width, m.clip, x1 + m.origin_x, y1 + m.origin_y, x2 + m.origin_x,
              y2 + m.origin_y);
}

void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip) {
  Machine& m = machine();
  m.origin_x = left;
  m.origin_y = top;
  m.viewport = intersect({left, top, right, bottom}, screen_rect(m));
  m.clip = clip ? m.viewport : screen_rect(m);
}

void clearviewport() {
  Machine& m = machine();
  if (!m.viewport.empty()) fill_screen_rect(m.viewport, 0);
  if (m.backend) m.backend->viewport_cleared();
  machine_area_cleared(m.viewport);
}

// The viewport is cut into bands of rows at every kept rectangle's top and bottom;
// within a band the same rectangles cross every row, so the columns between them
// are cleared as one rectangle per gap.
void clearviewport_except(const ViewRect* kept, int count) {
  Machine& m = machine();
  const ClipRect& v = m.viewport;
  std::vector<ClipRect> boxes;
  std::vector<int> edges{v.top, v.bottom + 1};
  for (int i = 0; i < count && !v.empty(); ++i) {
    const ViewRect& k = kept[i];
    const ClipRect r = intersect({std::min(k.left, k.right) + m.origin_x, std::min(k.top, k.bottom) + m.origin_y,
                                  std::max(k.left, k.right) + m.origin_x, std::max(k.top, k.bottom) + m.origin_y},
                                 v);
    if (r.empty()) continue;
    boxes.push_back(r);
    edges.push_back(r.top), edges.push_back(r.bottom + 1);
  }
  std::sort(edges.begin(), edges.end());
  std::sort(boxes.begin(), boxes.end(), [](const ClipRect& a, const ClipRect& b) { return a.left < b.left; });
  for (std::size_t e = 0; e + 1 < edges.size() && !v.empty(); ++e) {
    const int top = edges[e], bottom = edges[e + 1] - 1;
    if (top > bottom) continue;
    int x = v.left;
    for (const ClipRect& b : boxes) {
      if (b.top > top || b.bottom < top) continue;
      if (b.left > x) fill_screen_rect({x, top, b.left - 1, bottom}, 0);
      x = std::max(x, b.right + 1);
    }
    if (x <= v.right) fill_screen_rect({x, top, v.right, bottom}, 0);
  }
  if (m.backend) m.backend->viewport_cleared();
  machine_area_cleared(m.viewport);
}

void setfillstyle(int16_t pattern, int16_t colour) {
  machine().fill_colour = pattern == fill_empty ? 0 : (colour ? drawing_colour : 0);
}

void bar(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Machine& m = machine();
  ClipRect r{std::min(left, right) + m.origin_x, std::min(top, bottom) + m.origin_y,
             std::max(left, right) + m.origin_x, std::max(top, bottom) + m.origin_y};
  r = intersect(r, m.clip);
  if (!r.empty()) fill_screen_rect(r, m.fill_colour);
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { draw_line(x1, y1, x2, y2); }

void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  draw_line(left, top, right, top);
  draw_line(right, top, right, bottom);
  draw_line(right, bottom, left, bottom);
  draw_line(left, bottom, left, top);
}
