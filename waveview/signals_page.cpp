/*
 * Draws two stacked plots from the two sides' signals: both signals over each other on a shared
 * scale, and below them their sample-by-sample difference on its own. draw_signals_page derives
 * the boxes from the target's size, gets each plot's vertical mapping from centred_scale and
 * passes the samples through draw_samples to the shared curve drawing. The lower plot's caption
 * and scale, and the log line, take their figure from signal_difference, so picture and text
 * agree. Nothing is kept between calls.
 */
#include "waveview/signals_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/limits.h"
#include "platform/graphics.h"
#include "waveview/view_plots.h"

namespace {

constexpr int16_t text_h = 8;  // the bitmap font's cell

template <typename T>
int16_t i16(T v) {
  return static_cast<int16_t>(v);
}

// The curve's rows inside a box: below its caption, zero in the middle, the
// largest magnitude `peak` at the edges.
CurveScale centred_scale(const PlotBox& box, double peak) {
  // A box from row 10 to 100 gives rows 22 to 98: zero falls on row 60 and the peak reaches 38
  // pixels from it. A peak of 0 divides by 1 instead, which leaves a flat curve on the zero row.
  const int16_t top = i16(box.top + text_h + 4), bottom = i16(box.bottom - 2);
  return {(top + bottom) / 2.0, (bottom - top) / 2.0 / (peak > 0.0 ? peak : 1.0)};
}

// The n samples across the box's inner width, each column taking its nearest.
void draw_samples(const PlotBox& box, const double* values, int16_t n, const CurveScale& scale, Stroke stroke) {
  if (n <= 0) return;
  const int16_t columns = box.inner_width();
  // The step makes the first column show sample 0 and the last sample n - 1: 256 samples over 511
  // columns step by 0.5. A single column would divide by zero, so its step is 0.
  const double step = columns > 1 ? (n - 1.0) / (columns - 1) : 0.0;
  draw_curve(box, values, n, 0.0, step, 0, i16(columns - 1), scale, stroke);
}

void draw_zero_row(const PlotBox& box, const CurveScale& scale) {
  draw_dotted_row(i16(box.left + 1), i16(box.right - 1), i16(std::lround(scale.zero_y)), 4);
}

}  // namespace

SignalDifference signal_difference(const AppState& state) {
  SignalDifference d;
  for (int16_t i = 0; i < state.signal_length; ++i) {
    const double m = std::fabs(state.decomposition.signal[i] - state.reconstruction.signal[i]);
    // The strict comparison keeps the first of equal magnitudes, and leaves 0 at sample 0 when
    // nothing differs.
    if (std::isfinite(m) && m > d.largest) d = {m, i};
  }
  return d;
}

std::string largest_difference_text(const SignalDifference& d) {
  char text[48] = "LARGEST 0";
  if (d.largest > 0.0) std::snprintf(text, sizeof text, "LARGEST %.3E AT %d", d.largest, d.at);
  return text;
}

std::string difference_log_line(const AppState& state) {
  char text[48];
  std::snprintf(text, sizeof text, "difference %.17g", signal_difference(state).largest);
  return text;
}

void draw_signals_page(const AppState& state, int width, int height) {
  clearviewport();
  const int16_t n = state.signal_length;
  const double* input = state.decomposition.signal;
  const double* output = state.reconstruction.signal;

  outtextxy(0, 0, "INPUT AND OUTPUT");
  const int16_t legend = i16(width - 160);
  outtextxy(legend, 0, "INPUT");
  draw_stroke_sample(i16(legend + 48), 3, 20, Stroke::solid);
  draw_stroke_sample(i16(legend + 48), 4, 20, Stroke::solid);
  outtextxy(i16(legend + 80), 0, "OUTPUT");
  draw_stroke_sample(i16(legend + 136), 3, 20, Stroke::dashed);
  draw_stroke_sample(i16(legend + 136), 4, 20, Stroke::dashed);

  // The signals take a little more than half of what is left, the difference the rest.
  const int16_t signals_top = i16(text_h + 2);
  // At height 350 the upper box spans rows 10 to 197, the axis figures start at row 199 and the
  // lower box spans 209 to 349.
  const int16_t signals_bottom = i16(signals_top + (height - signals_top) * 55 / 100);
  const PlotBox signals{0, signals_top, i16(width - 1), signals_bottom};
  const int16_t axis_y = i16(signals_bottom + 2);
  const PlotBox difference{0, i16(axis_y + text_h + 2), i16(width - 1), i16(height - 1)};

  char last[8];
  // An empty signal is labelled 0, not -1.
  std::snprintf(last, sizeof last, "%d", std::max(n - 1, 0));
  const double peak = std::max(peak_magnitude(input, n), peak_magnitude(output, n));
  char caption[48];
  std::snprintf(caption, sizeof caption, "ONE SCALE, LARGEST %.3E", peak);
  draw_plot_frame(signals, peak > 0.0 ? caption : "ONE SCALE");
  const CurveScale both = centred_scale(signals, peak);
  draw_zero_row(signals, both);
  draw_samples(signals, input, n, both, Stroke::solid);
  draw_samples(signals, output, n, both, Stroke::dashed);
  draw_axis_ends(signals, axis_y, last);

  double delta[signal_capacity];
  // The difference keeps its sign here, while d.largest is a magnitude, so the curve can reach
  // either edge. signal_length must not exceed signal_capacity.
  for (int16_t i = 0; i < n; ++i) delta[i] = input[i] - output[i];
  const SignalDifference d = signal_difference(state);
  const std::string title = "INPUT - OUTPUT ON ITS OWN SCALE, " + largest_difference_text(d);
  draw_plot_frame(difference, title.c_str());
  const CurveScale own = centred_scale(difference, d.largest);
  draw_zero_row(difference, own);
  draw_samples(difference, delta, n, own, Stroke::solid);
}
