#include "platform/stroke_images.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/machine.h"

int round_scaled(int64_t units, int num, int den) {
  return static_cast<int>(floor_div(2 * units * num + den, 2 * static_cast<int64_t>(den)));
}

const StrokeGlyph* stroke_glyph_of(char c) {
  const int code = static_cast<unsigned char>(c) - stroke_first_char;
  return code >= 0 && code < stroke_glyph_count ? &stroke_glyphs[code] : nullptr;
}

namespace {

// A glyph's strokes at one scale and sub-pixel phase, drawn once into an image of
// its own. A point's pixel column is floor((2 u num + den) / 2 den) for its distance
// u in font units from the text's start; with the glyph's start at pen units, that
// is floor(2 pen num / 2 den) plus a column that depends only on the point and on
// phase = 2 pen num mod 2 den. Lines are the same pixels wherever they are drawn and
// clipping only takes some away, so copying the image's lit pixels into the clip
// rectangle gives exactly what drawing the strokes there gives.
struct GlyphKey {
  const StrokeGlyph* glyph;
  StrokeScale scale;
  int phase;
  bool operator==(const GlyphKey&) const = default;
};

int phase_column(const StrokePoint& q, const StrokeGlyph& g, const StrokeScale& s, int phase) {
  return static_cast<int>(floor_div(phase + 2 * static_cast<int64_t>(q.x - g.left) * s.num_x + s.den_x,
                                    2 * static_cast<int64_t>(s.den_x)));
}

StrokeImage rasterise(const StrokeGlyph& g, const StrokeScale& s, int phase) {
  const StrokePoint* pts = &stroke_points[g.first];
  StrokeImage image;
  bool any = false;
  int right = 0, bottom = 0;
  for (int i = 0; i < g.count; ++i) {
    if (pts[i].x == stroke_pen_up) continue;
    const int x = phase_column(pts[i], g, s, phase), y = round_scaled(pts[i].y - stroke_cap_top, s.num_y, s.den_y);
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
    auto py = [&](const StrokePoint& q) { return round_scaled(q.y - stroke_cap_top, s.num_y, s.den_y) - image.top; };
    raster_line(image.pixels.data(), image.width, all, px(pts[i - 1]), py(pts[i - 1]), px(pts[i]), py(pts[i]));
  }
  return image;
}

std::size_t hash_scale(std::size_t h, const StrokeScale& s) {
  for (int v : {s.num_x, s.den_x, s.num_y, s.den_y}) h = h * 31u + static_cast<std::size_t>(v);
  return h;
}

std::size_t slot_of(const GlyphKey& k) {
  const std::size_t h = reinterpret_cast<std::uintptr_t>(k.glyph) / sizeof(StrokeGlyph);
  return hash_scale(h, k.scale) * 31u + static_cast<std::size_t>(k.phase);
}

// One image a slot, the newer taking the place of an older one with the same
// slot: few fonts, scales and phases are ever used, and odd user sizes cannot
// make it grow without end.
const StrokeImage& cached_glyph(const StrokeGlyph& g, const StrokeScale& s, int phase) {
  struct Slot {
    bool used = false;
    GlyphKey key{};
    StrokeImage image;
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

// Calls place(image, x, y) for each glyph of text with a stroke, x and y placing
// the glyph image's first pixel from the text's origin. A later glyph may take an
// earlier one's slot, so the image is only good during its call.
template <typename Place>
void for_each_glyph(std::string_view text, const StrokeScale& s, Place place) {
  const int64_t span = 2 * static_cast<int64_t>(s.den_x);
  int pen = 0;
  for (char c : text) {
    const StrokeGlyph* g = stroke_glyph_of(c);
    if (!g) continue;
    const int64_t start = 2 * static_cast<int64_t>(pen) * s.num_x;
    const int phase = static_cast<int>(start - floor_div(start, span) * span);
    const StrokeImage& image = cached_glyph(*g, s, phase);
    if (!image.pixels.empty()) place(image, static_cast<int>(floor_div(start, span)) + image.left, image.top);
    pen += g->right - g->left;
  }
}

// The glyph images ORed together where the text puts them: the same lit pixels as
// copying each glyph's image in turn, since copying only ever adds lit pixels.
StrokeImage compose(std::string_view text, const StrokeScale& s) {
  StrokeImage out;
  int right = 0, bottom = 0;
  bool any = false;
  for_each_glyph(text, s, [&](const StrokeImage& g, int x, int y) {
    if (!any) out.left = x, out.top = y, right = x + g.width - 1, bottom = y + g.height - 1, any = true;
    out.left = std::min(out.left, x), out.top = std::min(out.top, y);
    right = std::max(right, x + g.width - 1), bottom = std::max(bottom, y + g.height - 1);
  });
  if (!any) return out;
  out.width = right - out.left + 1;
  out.height = bottom - out.top + 1;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for_each_glyph(text, s, [&](const StrokeImage& g, int x, int y) {
    for (int row = 0; row < g.height; ++row) {
      const uint8_t* from = &g.pixels[static_cast<std::size_t>(row) * g.width];
      uint8_t* to = &out.pixels[static_cast<std::size_t>(y - out.top + row) * out.width + (x - out.left)];
      for (int i = 0; i < g.width; ++i) to[i] = static_cast<uint8_t>(to[i] | from[i]);
    }
  });
  return out;
}

struct TextKey {
  std::string text;
  StrokeScale scale;
};

// A key made of the caller's text, so that looking an image up copies nothing.
struct TextProbe {
  std::string_view text;
  StrokeScale scale;
};

TextProbe probe_of(const TextKey& k) { return {k.text, k.scale}; }
TextProbe probe_of(const TextProbe& k) { return k; }

struct TextKeyHash {
  using is_transparent = void;
  template <typename K>
  std::size_t operator()(const K& k) const {
    const TextProbe p = probe_of(k);
    return hash_scale(std::hash<std::string_view>{}(p.text), p.scale);
  }
};

struct TextKeyEqual {
  using is_transparent = void;
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    const TextProbe p = probe_of(a), q = probe_of(b);
    return p.text == q.text && p.scale == q.scale;
  }
};

// Texts whose images are kept, and their bytes. A screen draws a few dozen texts;
// the numbers on it change as values do, so the cache is emptied when it fills.
constexpr std::size_t max_texts = 512;
constexpr std::size_t max_bytes = std::size_t{4} << 20;

}  // namespace

const StrokeImage& stroked_text_image(std::string_view text, const StrokeScale& s) {
  static std::unordered_map<TextKey, StrokeImage, TextKeyHash, TextKeyEqual> cache;
  static std::size_t bytes = 0;
  if (auto found = cache.find(TextProbe{text, s}); found != cache.end()) return found->second;
  StrokeImage image = compose(text, s);
  if (cache.size() >= max_texts || bytes + image.pixels.size() > max_bytes) cache.clear(), bytes = 0;
  bytes += image.pixels.size();
  return cache.emplace(TextKey{std::string(text), s}, std::move(image)).first->second;
}
