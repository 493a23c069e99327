/*
 * Turns sample arrays into pixels for the view's pages, as curves, bar rows, frames and axis
 * labels. Callers supply the box and the scale, and peak_magnitude gives them a largest value to
 * build that scale from. Curves and legend samples share one dash rhythm, so a legend matches its
 * curve. Everything goes straight to the current drawing target.
 */
#include "waveview/view_plots.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"

namespace {

constexpr int16_t dash_on = 3;  // a dashed curve draws 3 columns and skips 3

int16_t to_pixel(double y) {
  // Far off-scale values would not fit in 16 bits; the viewport clips them anyway,
  // and a value that is no number goes off the bottom with them.
  if (std::isnan(y)) return 4000;
  // Clamping comes before rounding, so infinities also end at 4000 or -4000 and the cast cannot
  // overflow.
  return static_cast<int16_t>(std::lround(std::clamp(y, -4000.0, 4000.0)));
}

}  // namespace

void draw_plot_frame(const PlotBox& box, const char* caption) {
  rectangle(box.left, box.top, box.right, box.bottom);
  outtextxy(static_cast<int16_t>(box.left + 2), static_cast<int16_t>(box.top + 2), caption);
}

void draw_dotted_row(int16_t left, int16_t right, int16_t y, int16_t spacing) {
  for (int16_t x = left; x <= right; x = static_cast<int16_t>(x + spacing)) line(x, y, x, y);
}

void draw_stroke_sample(int16_t x, int16_t y, int16_t length, Stroke stroke) {
  // Dashes count from the sample's own start: a length of 20 draws columns 0-2, 6-8, 12-14 and
  // 18-19.
  for (int16_t c = 0; c < length; ++c)
    if (stroke == Stroke::solid || (c / dash_on) % 2 == 0)
      line(static_cast<int16_t>(x + c), y, static_cast<int16_t>(x + c), y);
}

void draw_axis_ends(const PlotBox& box, int16_t y, const char* right_end) {
  outtextxy(box.left, y, "0");
  settextjustify(justify_right, justify_top);
  outtextxy(static_cast<int16_t>(box.right + 1), y, right_end);
  // Justification outlasts the call, so it is put back for later text that counts on left and top.
  settextjustify(justify_left, justify_top);
}

void draw_curve(const PlotBox& box, const double* values, int32_t count, double first, double step,
                int16_t from, int16_t to, const CurveScale& scale, Stroke stroke) {
  auto y_at = [&](int16_t column) {
    const double at = first + column * step;
    // Columns that fall before the first or after the last sample repeat that end sample. count
    // must be at least 1, or there is no index to clamp to.
    const int32_t n = std::clamp<int32_t>(static_cast<int32_t>(std::lround(at)), 0, count - 1);
    return to_pixel(scale.zero_y - values[n] * scale.pixels_per_unit);
  };
  int16_t previous = y_at(from);
  // Each pass joins a column to the next, so the loop stops before `to`, and equal ends draw
  // nothing.
  for (int16_t column = from; column < to; ++column) {
    const int16_t next = y_at(static_cast<int16_t>(column + 1));
    if (stroke == Stroke::solid || ((column - from) / dash_on) % 2 == 0) {
      const int16_t x = static_cast<int16_t>(box.left + 1 + column);
      line(x, previous, static_cast<int16_t>(x + 1), next);
    }
    // This advances in the gaps too, so that the next dash starts on the curve and not at the end
    // of the last dash.
    previous = next;
  }
}

double peak_magnitude(const double* values, int16_t count) {
  // A sample that is no number, or infinite, leaves the scale alone.
  double peak = 0.0;
  for (int16_t i = 0; i < count; ++i)
    if (std::isfinite(values[i])) peak = std::max(peak, std::fabs(values[i]));
  return peak;
}

void draw_bar_row(int16_t left, int16_t right, int16_t top, int16_t bottom, const double* values,
                  int16_t count, double peak) {
  const int16_t mid = static_cast<int16_t>((top + bottom) / 2);
  draw_dotted_row(left, right, mid, 4);
  if (count <= 0) return;
  if (peak == 0.0) peak = peak_magnitude(values, count);
  // Values that are all zero or not finite leave no scale, so the row shows just its dotted
  // middle.
  if (!(peak > 0.0)) return;
  const double half = std::min(mid - top, bottom - mid);
  const int32_t width = right - left + 1;
  for (int16_t i = 0; i < count; ++i) {
    // With left 0, width 100 and 8 values, the first bar covers 0 to 11 before the gap and the
    // second starts at 12. With more values than pixels x2 can fall below x1, and the bar is then
    // one pixel wide at x1.
    const int16_t x1 = static_cast<int16_t>(left + i * width / count);
    int16_t x2 = static_cast<int16_t>(left + (i + 1) * width / count - 1);
    // Wide bars keep a gap, so that neighbours of one height still read as two.
    if (x2 - x1 >= 5) --x2;
    const double ratio = values[i] / peak;
    if (!std::isfinite(ratio)) continue;
    // A value beyond a given peak stops at the row's edge.
    const double h = std::clamp(ratio, -1.0, 1.0) * half;
    const int16_t y = static_cast<int16_t>(mid - std::lround(h));
    // Positive values rise above the middle and negative ones hang below, so the corners are
    // sorted top to bottom.
    bar(x1, std::min(mid, y), std::max(x1, x2), std::max(mid, y));
  }
}
