// Text in the two fonts: the 8 by 8 bitmap font, and the small stroked font whose
// strokes are one-pixel lines between scaled, rounded points.
#include <algorithm>
#include <cstring>
#include <cstdint>

#include "platform/font_data.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/stroke_images.h"

namespace {

// The stroked font's base scale, 2/7 pixel a unit, makes a capital (21 units) 6 pixels
// tall at 1/1; user sizes multiply it.
constexpr int base_num = 2, base_den = 7;
constexpr int cap_units = 21;

StrokeScale stroke_scale(const Machine& m) {
  if (m.text_size > 0) return {base_num * m.text_size, base_den, base_num * m.text_size, base_den};
  return {base_num * m.mult_x, base_den * m.div_x, base_num * m.mult_y, base_den * m.div_y};
}

int stroke_units(const char* text) {
  int units = 0;
  for (const char* p = text; *p; ++p)
    if (const StrokeGlyph* g = stroke_glyph_of(*p)) units += g->right - g->left;
  return units;
}

int bitmap_cell(const Machine& m) { return 8 * std::max<int>(m.text_size, 1); }

// The capitals start two pixels below the text's top: a field is cleared from
// its top + 1 down to the next row's top + 1, so the row below must start lower
// than that, and a field's own clear still takes all of its glyphs.
constexpr int cap_offset = 2;

int text_height(const Machine& m) {
  if (!m.stroked) return bitmap_cell(m);
  const StrokeScale s = stroke_scale(m);
  return cap_offset + round_scaled(cap_units, s.num_y, s.den_y);
}

void copy_lit(const StrokeImage& image, int x, int y) {
  Machine& m = machine();
  const ClipRect place{x, y, x + image.width - 1, y + image.height - 1};
  const ClipRect& c = m.clip;
  const int x0 = std::max(place.left, c.left), x1 = std::min(place.right, c.right);
  const int y0 = std::max(place.top, c.top), y1 = std::min(place.bottom, c.bottom);
  if (x0 > x1) return;
  for (int py = y0; py <= y1; ++py) {
    const uint8_t* from = &image.pixels[static_cast<std::size_t>(py - y) * image.width + (x0 - x)];
    uint8_t* to = &m.pixels[static_cast<std::size_t>(py) * m.width + x0];
    // Lit pixels hold drawing_colour, every bit a colour can have, so OR sets them
    // and leaves the others as they are, without a branch a pixel.
    for (int i = 0; i <= x1 - x0; ++i) to[i] = static_cast<uint8_t>(to[i] | from[i]);
  }
}

void draw_stroked(int x, int y, const char* text) {
  const Machine& m = machine();
  if (m.clip.empty()) return;
  const StrokeImage& image = stroked_text_image(text, stroke_scale(m));
  if (!image.pixels.empty()) copy_lit(image, m.origin_x + x + image.left, m.origin_y + y + cap_offset + image.top);
}

void draw_bitmap(int x, int y, const char* text) {
  Machine& m = machine();
  const int k = std::max<int>(m.text_size, 1), cell = 8 * k;
  const ClipRect& c = m.clip;
  if (c.empty()) return;
  for (int i = 0; text[i]; ++i) {
    const uint8_t* rows = bitmap_glyphs[static_cast<unsigned char>(text[i])];
    const int gx = m.origin_x + x + cell * i, gy = m.origin_y + y;
    const int x0 = std::max(gx, c.left), x1 = std::min(gx + cell - 1, c.right);
    const int y0 = std::max(gy, c.top), y1 = std::min(gy + cell - 1, c.bottom);
    for (int py = y0; py <= y1; ++py)
      for (int px = x0; px <= x1; ++px)
        if (rows[(py - gy) / k] & (0x80 >> ((px - gx) / k)))
          m.pixels[static_cast<std::size_t>(py) * m.width + px] = drawing_colour;
  }
}

}  // namespace

void settextstyle(int16_t font, int16_t /*direction*/, int16_t size) {
  Machine& m = machine();
  m.stroked = font != font_bitmap;
  m.text_size = size;
}

void setusercharsize(int16_t mult_x, int16_t div_x, int16_t mult_y, int16_t div_y) {
  Machine& m = machine();
  if (mult_x <= 0 || div_x <= 0 || mult_y <= 0 || div_y <= 0) return;
  m.mult_x = mult_x, m.div_x = div_x, m.mult_y = mult_y, m.div_y = div_y;
}

void settextjustify(int16_t horizontal, int16_t vertical) {
  Machine& m = machine();
  m.justify_h = horizontal;
  m.justify_v = vertical;
}

int16_t textwidth(const char* text) {
  const Machine& m = machine();
  if (!m.stroked) return static_cast<int16_t>(bitmap_cell(m) * std::strlen(text));
  const StrokeScale s = stroke_scale(m);
  return static_cast<int16_t>(round_scaled(stroke_units(text), s.num_x, s.den_x));
}

void outtextxy(int16_t x, int16_t y, const char* text) {
  Machine& m = machine();
  if (m.backend) m.backend->text_drawn(x, y, m.stroked, text);
  const ClipRect place = text_place(x, y, text);
  machine_text_drawn(place, text);
  const int left = place.left - m.origin_x, top = place.top - m.origin_y;
  if (m.stroked)
    draw_stroked(left, top, text);
  else
    draw_bitmap(left, top, text);
}

ClipRect text_place(int16_t x, int16_t y, const char* text) {
  const Machine& m = machine();
  const int w = textwidth(text), h = text_height(m);
  // Justification codes: 0 left/bottom, 1 centre, 2 right/top.
  const int left = m.justify_h == 2 ? x - w : m.justify_h == 1 ? x - w / 2 : x;
  const int top = m.justify_v == 2 ? y : m.justify_v == 1 ? y - h / 2 : y - h;
  return {m.origin_x + left, m.origin_y + top, m.origin_x + left + w - 1, m.origin_y + top + h - 1};
}
