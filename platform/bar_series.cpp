// A series of adjacent bars filled row by row. The framebuffer is row-major, so
// a bar a column wide stored column by column touches a new row for every pixel;
// a pass over the rows instead stores each row's pixels side by side, and the
// compiler turns the per-pixel choice into byte-wide vector selects.
#include <algorithm>
#include <climits>
#include <cstdint>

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

// Fills rows [first, first + pass_rows) of the columns' ranges. Offsets from the
// first row are bytes, and a column's test is one unsigned compare: the row's
// offset less its start wraps past the range's length when the row lies above.
void fill_pass(uint8_t* pixels, int width, int from, int n, const RowRanges& r, int first, uint8_t colour) {
  const int last = std::min(first + pass_rows - 1, r.y_max);
  uint8_t start[chunk_columns], length[chunk_columns];
  for (int j = 0; j < n; ++j) {
    const int a = std::max(r.lo[j], first), b = std::min(r.hi[j], last);
    // 255 and 0 take no offset of the pass: r - 255 wraps to r + 1, above 0.
    start[j] = static_cast<uint8_t>(a <= b ? a - first : 255);
    length[j] = static_cast<uint8_t>(a <= b ? b - a : 0);
  }
  for (int y = first; y <= last; ++y) {
    uint8_t* row = pixels + static_cast<std::size_t>(y) * width + from;
    const auto offset = static_cast<uint8_t>(y - first);
    for (int j = 0; j < n; ++j)
      row[j] = static_cast<uint8_t>(offset - start[j]) <= length[j] ? colour : row[j];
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
    for (int y = r.y_min; y <= r.y_max; y += pass_rows)
      fill_pass(m.pixels.data(), m.width, from, n, r, y, m.fill_colour);
  }
}
