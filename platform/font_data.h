#pragma once
// The two fonts of the machine, generated at build time from the system's font
// files (see fontgen/font_gen.cpp).
#include <cstdint>

// Stroked font: coordinates in font units, y down, capitals from -12 to +9.
struct StrokePoint {
  int8_t x, y;
};
inline constexpr int8_t stroke_pen_up = -128;  // in x: lift the pen before the next point

struct StrokeGlyph {
  int8_t left, right;  // advance = right - left
  uint16_t first, count;  // range in stroke_points
};

inline constexpr int stroke_first_char = 32;
inline constexpr int stroke_glyph_count = 96;  // ASCII 32..127
extern const StrokeGlyph stroke_glyphs[stroke_glyph_count];
extern const StrokePoint stroke_points[];

// Bitmap font: 8 by 8, one byte a row, the leftmost pixel in the high bit.
extern const uint8_t bitmap_glyphs[256][8];
