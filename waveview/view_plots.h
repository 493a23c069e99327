#pragma once
// Curves and bar rows of the wavelet view, in the machine's drawing calls; every
// coordinate is the view's own.
#include <cstdint>

struct PlotBox {
  int16_t left, top, right, bottom;  // inclusive; the frame is drawn on these edges
  int16_t inner_width() const { return static_cast<int16_t>(right - left - 1); }
};

enum class Stroke { solid, dashed };

// The frame, and a caption inside its top left corner.
void draw_plot_frame(const PlotBox& box, const char* caption);
// A horizontal line of single dots every `spacing` pixels.
void draw_dotted_row(int16_t left, int16_t right, int16_t y, int16_t spacing);
// A short sample of the stroke, for a legend.
void draw_stroke_sample(int16_t x, int16_t y, int16_t length, Stroke stroke);
// "0" under the box's left end and `right_end` under its right end, from row y.
void draw_axis_ends(const PlotBox& box, int16_t y, const char* right_end);

// The curve y = values at x, over the box's columns from column `from` (0 the first
// inside the frame) to `to`, each column taking the sample nearest to it:
// sample(column) = first + column * step. y: value 0 at `zero`, `scale` pixels a unit up.
struct CurveScale {
  double zero_y, pixels_per_unit;
};
void draw_curve(const PlotBox& box, const double* values, int32_t count, double first, double step,
                int16_t from, int16_t to, const CurveScale& scale, Stroke stroke);

// The largest finite magnitude among the values; 0 for none.
double peak_magnitude(const double* values, int16_t count);
// count values as bars from the middle of the rows top .. bottom, each as wide as
// left .. right allows, `peak` reaching the row's edge; 0 scales the row to its own
// largest magnitude. No sample that is no number gets a bar.
void draw_bar_row(int16_t left, int16_t right, int16_t top, int16_t bottom, const double* values,
                  int16_t count, double peak = 0.0);
