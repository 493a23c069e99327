// Text in the two fonts: the 8 by 8 bitmap font, and the small stroked font whose
// strokes are one-pixel lines between scaled, rounded points.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

#include "platform/font_data.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

// The stroked font's base scale, 2/7 pixel a unit, makes a capital (21 units) 6 pixels
// tall at 1/1; user sizes multiply it.
constexpr int base_num = 2, base_den = 7;
constexpr int cap_top = -12, cap_units = 21;

struct Scale {
  int num_x, den_x, num_y, den_y;
};

Scale stroke_scale(const Machine& m) {
  if (m.text_size > 0) return {base_num * m.text_size, base_den, base_num * m.text_size, base_den};
  return {base_num * m.mult_x, base_den * m.div_x, base_num * m.mult_y, base_den * m.div_y};
}

int round_scaled(int64_t units, int num, int den) {
  return static_cast<int>(floor_div(2 * units * num + den, 2 * static_cast<int64_t>(den)));
}

const StrokeGlyph* glyph_of(char c) {
  const int code = static_cast<unsigned char>(c) - stroke_first_char;
  return code >= 0 && code < stroke_glyph_count ? &stroke_glyphs[code] : nullptr;
}

int stroke_units(const char* text) {
  int units = 0;
  for (const char* p = text; *p; ++p)
    if (const StrokeGlyph* g = glyph_of(*p)) units += g->right - g->left;
  return units;
}

int bitmap_cell(const Machine& m) { return 8 * std::max<int>(m.text_size, 1); }

// The capitals start two pixels below the text's top: a field is cleared from
// its top + 1 down to the next row's top + 1, so the row below must start lower
// than that, and a field's own clear still takes all of its glyphs.
constexpr int cap_offset = 2;

int text_height(const Machine& m) {
  if (!m.stroked) return bitmap_cell(m);
  const Scale s = stroke_scale(m);
  return cap_offset + round_scaled(cap_units, s.num_y, s.den_y);
}

// A glyph's strokes at one scale and sub-pixel phase, drawn once into an image of
// its own. A point's pixel column is floor((2 u num + den) / 2 den) for its distance
// u in font units from the text's start; with the glyph's start at pen units, that
// is floor(2 pen num / 2 den) plus a column that depends only on the point and on
// phase = 2 pen num mod 2 den. Lines are the same pixels wherever they are drawn and
// clipping only takes some away, so copying the image's lit pixels into the clip
// rectangle gives exactly what drawing the strokes there gives.
struct GlyphKey {
  const StrokeGlyph* glyph;
  Scale scale;
  int phase;
  bool operator==(const GlyphKey& o) const {
    return glyph == o.glyph && scale.num_x == o.scale.num_x && scale.den_x == o.scale.den_x &&
           scale.num_y == o.scale.num_y && scale.den_y == o.scale.den_y && phase == o.phase;
  }
};

struct GlyphImage {
  int left = 0, top = 0, width = 0, height = 0;  // from the glyph's pixel origin
  std::vector<uint8_t> pixels;                   // drawing_colour where lit
};

int phase_column(const StrokePoint& q, const StrokeGlyph& g, const Scale& s, int phase) {
  return static_cast<int>(floor_div(phase + 2 * static_cast<int64_t>(q.x - g.left) * s.num_x + s.den_x,
                                    2 * static_cast<int64_t>(s.den_x)));
}

GlyphImage rasterise(const StrokeGlyph& g, const Scale& s, int phase) {
  const StrokePoint* pts = &stroke_points[g.first];
  GlyphImage image;
  bool any = false;
  int right = 0, bottom = 0;
  for (int i = 0; i < g.count; ++i) {
    if (pts[i].x == stroke_pen_up) continue;
    const int x = phase_column(pts[i], g, s, phase), y = round_scaled(pts[i].y - cap_top, s.num_y, s.den_y);
    if (!any) image.left = right = x, image.top = bottom = y, any = true;
    image.left = std::min(image.left, x), image.top = std::min(image.top, y);
    right = std::max(right, x), bottom = std::max(bottom, y);
  }
  if (!any) return image;
  image.width = right - image.left + 1;
  image.height = bottom - image.top + 1;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  const ClipRect all{0, 0, image.width - 1, image.height - 1};
  for (int i = 1; i < g.count; ++i) {
    if (pts[i].x == stroke_pen_up || pts[i - 1].x == stroke_pen_up) continue;
    auto px = [&](const StrokePoint& q) { return phase_column(q, g, s, phase) - image.left; };
    auto py = [&](const StrokePoint& q) { return round_scaled(q.y - cap_top, s.num_y, s.den_y) - image.top; };
    raster_line(image.pixels.data(), image.width, all, px(pts[i - 1]), py(pts[i - 1]), px(pts[i]), py(pts[i]));
  }
  return image;
}

std::size_t slot_of(const GlyphKey& k) {
  std::size_t h = reinterpret_cast<std::uintptr_t>(k.glyph) / sizeof(StrokeGlyph);
  for (int v : {k.scale.num_x, k.scale.den_x, k.scale.num_y, k.scale.den_y, k.phase}) {
    h = h * 31u + static_cast<std::size_t>(v);
  }
  return h;
}

// One image a slot, the newer taking the place of an older one with the same
// slot: few fonts, scales and phases are ever used, and odd user sizes cannot
// make it grow without end.
const GlyphImage& cached_glyph(const StrokeGlyph& g, const Scale& s, int phase) {
  struct Slot {
    bool used = false;
    GlyphKey key{};
    GlyphImage image;
  };
  constexpr std::size_t slots = 2048;
  static std::vector<Slot> cache(slots);
  const GlyphKey key{&g, s, phase};
  Slot& slot = cache[slot_of(key) % slots];
  if (!slot.used || !(slot.key == key)) {
    slot.image = rasterise(g, s, phase);
    slot.key = key;
    slot.used = true;
  }
  return slot.image;
}

void copy_lit(const GlyphImage& image, int x, int y) {
  Machine& m = machine();
  const ClipRect place{x, y, x + image.width - 1, y + image.height - 1};
  const ClipRect& c = m.clip;
  const int x0 = std::max(place.left, c.left), x1 = std::min(place.right, c.right);
  const int y0 = std::max(place.top, c.top), y1 = std::min(place.bottom, c.bottom);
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
  const Scale s = stroke_scale(m);
  const int64_t span = 2 * static_cast<int64_t>(s.den_x);
  int pen = 0;
  for (const char* p = text; *p; ++p) {
    const StrokeGlyph* g = glyph_of(*p);
    if (!g) continue;
    const int64_t start = 2 * static_cast<int64_t>(pen) * s.num_x;
    const int phase = static_cast<int>(start - floor_div(start, span) * span);
    const GlyphImage& image = cached_glyph(*g, s, phase);
    if (!image.pixels.empty()) {
      const int column = static_cast<int>(floor_div(start, span));
      copy_lit(image, m.origin_x + x + column + image.left, m.origin_y + y + cap_offset + image.top);
    }
    pen += g->right - g->left;
  }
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
  const Scale s = stroke_scale(m);
  return static_cast<int16_t>(round_scaled(stroke_units(text), s.num_x, s.den_x));
}

void outtextxy(int16_t x, int16_t y, const char* text) {
  Machine& m = machine();
  if (m.backend) m.backend->text_drawn(x, y, m.stroked, text);
  const int w = textwidth(text), h = text_height(m);
  // Justification codes: 0 left/bottom, 1 centre, 2 right/top.
  const int left = m.justify_h == 2 ? x - w : m.justify_h == 1 ? x - w / 2 : x;
  const int top = m.justify_v == 2 ? y : m.justify_v == 1 ? y - h / 2 : y - h;
  if (m.stroked)
    draw_stroked(left, top, text);
  else
    draw_bitmap(left, top, text);
}
