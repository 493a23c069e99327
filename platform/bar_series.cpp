// A series of adjacent bars filled row by row. The framebuffer is row-major, so
// a bar a column wide stored column by column touches a new row for every pixel;
// a pass over the rows instead stores each row's pixels side by side, sixteen at
// a time.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

// Columns handled per pass, so that their row ranges fit on the stack.
constexpr int chunk_columns = 256;
// Rows handled per pass: a row's offset from the pass's first row fits in a byte.
constexpr int pass_rows = 255;

struct RowRanges {
  int lo[chunk_columns], hi[chunk_columns];  // clipped; lo > hi when nothing is left
  int y_min = INT_MAX, y_max = INT_MIN;
};

// Sixteen bytes, the width SSE2 and WebAssembly SIMD share; a compare of two gives
// 0 or -1 in each byte. Spelt out, because the browser's compiler keeps the same
// loop over single bytes a byte at a time.
typedef int8_t Bytes __attribute__((vector_size(16)));
constexpr int lanes = 16;

Bytes splat(int8_t v) { return Bytes{} + v; }

// Fills rows first..last of the columns, the rows all above the base line or all
// on or below it. Every bar reaches the base line unless the clip cuts it off
// first, so above the line a column is lit from its bar's top down, and below it
// down to its bar's bottom: one compare a column and row. Above the line rows are
// counted upwards from the last, so that both sides light a column where its edge
// is greater than the row's count; edges and counts are biased by 128 for the
// signed compare every vector unit has.
void fill_rows(uint8_t* pixels, int width, int from, int n, const RowRanges& r, int first, int last, bool above,
               uint8_t colour) {
  alignas(16) int8_t edge[chunk_columns];
  for (int j = 0; j < n; ++j) {
    const bool any = r.lo[j] <= r.hi[j];
    // 0 lights no row of a pass, 255 every one.
    const int t = above ? (any ? 255 - std::clamp(r.lo[j] - first, 0, 255) : 0)
                        : (any ? std::clamp(r.hi[j] - first + 1, 0, 255) : 0);
    edge[j] = static_cast<int8_t>(t - 128);
  }
  const Bytes paint = splat(static_cast<int8_t>(colour));
  for (int y = first; y <= last; ++y) {
    uint8_t* row = pixels + static_cast<std::size_t>(y) * width + from;
    const int count = above ? pass_rows - 1 - (y - first) : y - first;
    const auto biased = static_cast<int8_t>(count - 128);
    const Bytes level = splat(biased);
    int j = 0;
    for (; j + lanes <= n; j += lanes) {
      Bytes e, p;
      std::memcpy(&e, edge + j, lanes);
      std::memcpy(&p, row + j, lanes);
      const Bytes lit = e > level;
      p = (p & ~lit) | (paint & lit);
      std::memcpy(row + j, &p, lanes);
    }
    for (; j < n; ++j) row[j] = edge[j] > biased ? colour : row[j];
  }
}

}  // namespace

void bars(int16_t left, int16_t base, int16_t width, const int16_t* tops, int16_t count) {
  if (width < 1) {
    // A bar whose right edge lies left of its left edge covers both columns; the
    // plain call already knows that.
    for (int i = 0; i < count; ++i) {
      const int column = left + i * width;
      bar(static_cast<int16_t>(column), base, static_cast<int16_t>(column + width - 1), tops[i]);
    }
    return;
  }
  Machine& m = machine();
  const ClipRect& c = m.clip;
  if (c.empty() || count <= 0) return;
  const int x0 = left + m.origin_x, y_base = base + m.origin_y;
  const int first = std::max(x0, c.left), last = std::min(x0 + count * width - 1, c.right);

  for (int from = first; from <= last; from += chunk_columns) {
    const int n = std::min(chunk_columns, last - from + 1);
    RowRanges r;
    for (int i = (from - x0) / width, j = 0; j < n; ++i) {
      const int y_top = tops[i] + m.origin_y;
      const int lo = std::max(std::min(y_top, y_base), c.top), hi = std::min(std::max(y_top, y_base), c.bottom);
      if (lo <= hi) r.y_min = std::min(r.y_min, lo), r.y_max = std::max(r.y_max, hi);
      for (const int end = std::min(n, x0 + (i + 1) * width - from); j < end; ++j) r.lo[j] = lo, r.hi[j] = hi;
    }
    for (int top = r.y_min; top <= r.y_max; top += pass_rows) {
      const int bottom = std::min(top + pass_rows - 1, r.y_max);
      const int split = std::clamp(y_base, top, bottom + 1);
      fill_rows(m.pixels.data(), m.width, from, n, r, top, split - 1, true, m.fill_colour);
      fill_rows(m.pixels.data(), m.width, from, n, r, split, bottom, false, m.fill_colour);
    }
  }
}
