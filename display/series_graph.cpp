#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/band.h"
#include "display/clear_area.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"

namespace {

// Bar height in pixels; a value that gives no number (NaN or inf over inf) gives
// no bar rather than an undefined conversion.
int16_t bar_height(double value, double peak, double scale) {
  const double h = (value / peak) * scale;
  if (!std::isfinite(h)) return 0;
  return static_cast<int16_t>(h);
}

void draw_peak_label(int16_t x, int16_t y, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "% 10.4e", value);
  outtextxy(x, y, text);
}

}  // namespace

void plot_series(const ScreenLayout& layout, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const double* values,
                 int16_t count, int16_t bar_width) {
  const int available = x2 - x1 - 1;
  const int16_t mid = static_cast<int16_t>((y1 + y2) / 2);
  const double scale = ((y2 - y1 - layout.plot_margin) / 2) * 0.95;

  if (count * bar_width > available) count = static_cast<int16_t>(available / bar_width);

  double peak = std::fabs(values[0]);
  for (int16_t i = 1; i < count; ++i) {
    if (std::fabs(values[i]) > peak) peak = std::fabs(values[i]);
  }
  if (peak == 0.0) peak = 1.0;

  clear_area(x1, y1, x2, y2);
  rectangle(x1, static_cast<int16_t>(y1 + layout.cell_height), x2,
            static_cast<int16_t>(y2 - layout.cell_height));
  line(x1, mid, x2, mid);

  // Each bar runs from the midline to its top. The tops are worked out apart from
  // the drawing so that the divisions overlap, and a chunk of bars is drawn at once.
  constexpr int16_t chunk = 256;
  for (int16_t start = 0; start < count; start = static_cast<int16_t>(start + chunk)) {
    const int16_t n = std::min<int16_t>(chunk, static_cast<int16_t>(count - start));
    int16_t tops[chunk];
    for (int16_t i = 0; i < n; ++i)
      tops[i] = static_cast<int16_t>(mid - bar_height(values[start + i], peak, scale));
    bars(static_cast<int16_t>(x1 + 1 + start * bar_width), mid, bar_width, tops, n);
  }

  draw_peak_label(x1, static_cast<int16_t>(y1 - 1), peak);
  draw_peak_label(x1, static_cast<int16_t>(y2 - layout.text_height), -peak);
}
