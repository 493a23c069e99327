#pragma once
// Stroked text as images, made once and copied after. A text's image depends only
// on its characters and the scale: each text's pen starts at 0, so wherever it is
// drawn its strokes fall on the same pixels relative to its origin.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/font_data.h"

// Font units to pixels: num / den a unit across and down.
struct StrokeScale {
  int num_x, den_x, num_y, den_y;
  bool operator==(const StrokeScale&) const = default;
};

// The capitals' top in font units; a text's row 0 lies there.
inline constexpr int stroke_cap_top = -12;

// Lit pixels hold drawing_colour, the others 0; left and top place the image's
// first pixel from the text's origin.
struct StrokeImage {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// units * num / den, rounded to the nearest pixel, halves up.
int round_scaled(int64_t units, int num, int den);
// nullptr for a character the font does not have, which draws nothing.
const StrokeGlyph* stroke_glyph_of(char c);

// The image of text's strokes; it stays valid until the next call.
const StrokeImage& stroked_text_image(std::string_view text, const StrokeScale& s);
