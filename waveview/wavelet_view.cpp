#include "waveview/wavelet_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/cascade.h"
#include "engine/limits.h"
#include "engine/rebuild_extent.h"
#include "engine/response.h"
#include "engine/wavelet.h"
#include "platform/graphics.h"
#include "waveview/energy_column.h"
#include "waveview/signals_page.h"
#include "waveview/view_plots.h"

namespace {

constexpr int16_t text_h = 8;  // the bitmap font's cell
constexpr int16_t gap = 8;
// 128 samples a unit: more than the shape plots have columns on any adapter.
constexpr int16_t iterations = 7;
constexpr int16_t response_points = 256;
// Shapes stand at their coefficients' places on one axis of the six positions.
constexpr double shape_axis = wavelet_size - 1;
// Below this the pair's difference is rounding, and the figure says 0.
constexpr double rounding_deviation = 1e-12;

const Stroke side_stroke[2] = {Stroke::solid, Stroke::dashed};
const char* const side_name[2] = {"DECOMPOSITION", "RECONSTRUCTION"};

template <typename T>
int16_t i16(T v) {
  return static_cast<int16_t>(v);
}

// The pieces of the view, placed from the target's size.
struct ViewLayout {
  int16_t width, height;
  PlotBox scaling, wavelet, response;
  int16_t legend_y, support_y, axis_y, figures_y, facts_y, graphs_top;
};

ViewLayout place(int width, int height) {
  ViewLayout l{};
  l.width = i16(width);
  l.height = i16(height);
  l.legend_y = 0;
  const int16_t box_top = i16(text_h + 2);
  const int16_t box_h = i16(height * 31 / 100);
  const int16_t box_w = i16((width - 2 * gap) / 3);
  auto box = [&](int k) {
    const int16_t left = i16(k * (box_w + gap));
    return PlotBox{left, box_top, i16(left + box_w - 1), i16(box_top + box_h - 1)};
  };
  l.scaling = box(0);
  l.wavelet = box(1);
  l.response = box(2);
  l.response.right = i16(width - 1);
  l.support_y = i16(box_top + box_h + 1);
  l.axis_y = i16(l.support_y + 7);
  l.figures_y = i16(l.axis_y + text_h + 2);
  l.facts_y = i16(l.figures_y + text_h + 2);
  l.graphs_top = i16(l.facts_y + text_h + 5);
  return l;
}

// The side's synthesis pair, whatever filters the state holds for it: the
// decomposition side's wavelet rebuilds with these.
struct SynthesisPair {
  double lowpass[wavelet_size], highpass[wavelet_size];
  int16_t taps, first_index;
  // Where the transform puts the first tap on the six positions: it aligns every
  // trimmed filter on its own last tap, so a shorter one stands at the right end,
  // not where its coefficients sit among a to f.
  int16_t place() const { return static_cast<int16_t>(wavelet_size - taps); }
  // How far the transform moves the wavelet from its coefficients' places.
  int16_t moved() const { return static_cast<int16_t>(place() - first_index); }
};

SynthesisPair synthesis_of(const TransformSide& side) {
  SynthesisPair p{};
  p.taps = derive_filters(side.wavelet, p.lowpass, p.highpass, FilterUse::synthesis);
  p.first_index = wavelet_span(side.wavelet).first_index;
  return p;
}

void text(int16_t x, int16_t y, const char* s) { outtextxy(x, y, s); }

void draw_legend(const ViewLayout& l, const TransformSide* sides[2]) {
  for (int s = 0; s < 2; ++s) {
    const int16_t x = i16(s * (l.width / 2));
    char figures[48];
    const int16_t moments = vanishing_moments(sides[s]->wavelet);
    std::snprintf(figures, sizeof figures, "%d TAPS  %d MOMENT%s", synthesis_of(*sides[s]).taps, moments,
                  moments == 1 ? "" : "S");
    text(x, l.legend_y, side_name[s]);
    const int16_t name_end = i16(x + 8 * 15);
    draw_stroke_sample(name_end, i16(l.legend_y + 3), 20, side_stroke[s]);
    draw_stroke_sample(name_end, i16(l.legend_y + 4), 20, side_stroke[s]);
    text(i16(name_end + 28), l.legend_y, figures);
  }
}

// Each side's support where the transform uses it, [place, place + taps - 1] on
// the axis, as a bracket under the box: the decomposition side's above the
// reconstruction side's.
void draw_support(const PlotBox& box, int16_t y, const SynthesisPair& pair, int side) {
  const double per_unit = box.inner_width() / shape_axis;
  const int16_t x1 = i16(box.left + 1 + std::lround(pair.place() * per_unit));
  const int16_t x2 = i16(box.left + std::lround((pair.place() + pair.taps - 1) * per_unit));
  const int16_t row = i16(y + 2 + 3 * side);
  draw_stroke_sample(x1, row, i16(x2 - x1 + 1), side_stroke[side]);
  line(x1, i16(row - 1), x1, row);
  line(x2, i16(row - 1), x2, row);
}

// Ticks at the six coefficient positions, up from the box's bottom edge.
void draw_position_ticks(const PlotBox& box) {
  const double per_unit = box.inner_width() / shape_axis;
  for (int k = 1; k < wavelet_size - 1; ++k) {
    const int16_t x = i16(box.left + 1 + std::lround(k * per_unit));
    line(x, i16(box.bottom - 2), x, box.bottom);
  }
}

// |H| and |G| of both sides over 0 .. pi; the top of the box is 2, the lowpass's
// gain at 0.
void draw_responses(const PlotBox& box, int16_t axis_y, const SynthesisPair pairs[2]) {
  draw_plot_frame(box, "RESPONSE");
  const int16_t curve_top = i16(box.top + text_h + 4), curve_bottom = i16(box.bottom - 2);
  const CurveScale scale{static_cast<double>(curve_bottom), (curve_bottom - curve_top) / 2.0};
  const double step = (response_points - 1.0) / (box.inner_width() - 1);
  double magnitude[response_points];
  for (int s = 0; s < 2; ++s)
    for (const double* taps : {pairs[s].lowpass, pairs[s].highpass}) {
      magnitude_response(taps, pairs[s].taps, response_points, magnitude);
      draw_curve(box, magnitude, response_points, 0.0, step, 0, i16(box.inner_width() - 1), scale,
                 side_stroke[s]);
    }
  draw_axis_ends(box, axis_y, "PI");
}

// The pair's distance from perfect reconstruction, and which side the graphs show.
void draw_pair_figure(const ViewLayout& l, const AppState& state) {
  const TransformSide& d = state.decomposition;
  const TransformSide& r = state.reconstruction;
  const double deviation = reconstruction_deviation(d.lowpass, d.highpass, d.filter_length, r.lowpass,
                                                    r.highpass, r.filter_length);
  char figure[64];
  if (deviation < rounding_deviation)
    std::snprintf(figure, sizeof figure, "DISTANCE FROM PERFECT RECONSTRUCTION 0");
  else
    std::snprintf(figure, sizeof figure, "DISTANCE FROM PERFECT RECONSTRUCTION %.2E", deviation);
  text(0, l.figures_y, figure);
  settextjustify(justify_right, justify_top);
  text(l.width, l.figures_y,
       state.side == Side::decomposition ? "BELOW: DECOMPOSITION SIDE" : "BELOW: RECONSTRUCTION SIDE");
  settextjustify(justify_left, justify_top);
}

// What E on the reconstruction side writes of the signal at this length and
// depth, and how far apart the transform puts the two sides' wavelets when their
// taps differ: most of a mismatch's error may be that shift, not the shape.
void draw_facts(const ViewLayout& l, const AppState& state, const SynthesisPair pairs[2]) {
  const int16_t n = state.signal_length;
  const int16_t written = rebuilt_samples(n, state.levels, state.reconstruction.filter_length);
  char rebuilt[48];
  if (written >= n)
    std::snprintf(rebuilt, sizeof rebuilt, "E REBUILDS ALL %d SAMPLES", n);
  else
    std::snprintf(rebuilt, sizeof rebuilt, "E REBUILDS SAMPLES 0 TO %d OF %d", written - 1, n);
  text(0, l.facts_y, rebuilt);
  const int shift = pairs[1].moved() - pairs[0].moved();
  if (shift == 0) return;
  char apart[48];
  std::snprintf(apart, sizeof apart, "SHIFT BETWEEN THE SIDES: %d SAMPLE%s", std::abs(shift),
                std::abs(shift) == 1 ? "" : "S");
  settextjustify(justify_right, justify_top);
  text(l.width, l.facts_y, apart);
  settextjustify(justify_left, justify_top);
}

// The current side's signal and every level's approximation and detail, each
// across the full width, with the first and last index at its ends and its share
// of the energy beside them. On a common scale every row's largest bar is the
// largest magnitude of all the rows.
void draw_graphs(const ViewLayout& l, const AppState& state, bool common_scale) {
  const TransformSide& side = state.side == Side::decomposition ? state.decomposition : state.reconstruction;
  const int rows = 1 + 2 * state.levels;
  const int16_t row_h = i16((l.height - l.graphs_top) / rows);
  const int16_t energy_x = i16(l.width - energy_column_chars * 8);
  const int16_t plot_left = 8 * 8, plot_right = i16(energy_x - 4 * 8 - 2);
  double peak = 0.0;
  if (common_scale) {
    peak = peak_magnitude(side.signal, state.signal_length);
    for (int16_t i = 0; i < state.levels; ++i) {
      const int16_t count = level_count(state.signal_length, i);
      peak = std::max({peak, peak_magnitude(side.pyramid.bands[i].approximation, count),
                       peak_magnitude(side.pyramid.bands[i].detail, count)});
    }
  }
  const LevelEnergy energy = current_side_energy(state);
  auto draw_row = [&](int k, const char* caption, const double* values, int16_t count, const char* figure,
                      double share) {
    const int16_t top = i16(l.graphs_top + k * row_h), bottom = i16(top + row_h - 4);
    const int16_t text_y = i16((top + bottom + 1 - text_h) / 2);
    text(0, text_y, caption);
    char last[8];
    std::snprintf(last, sizeof last, "%d", std::max(count - 1, 0));
    settextjustify(justify_right, justify_top);
    text(i16(plot_left - 2), text_y, "0");
    settextjustify(justify_left, justify_top);
    text(i16(plot_right + 3), text_y, last);
    if (figure[0] != '\0') draw_energy_figure(energy_x, text_y, i16(energy_column_chars * 8 - 7 * 8 - 2), figure, share);
    draw_bar_row(plot_left, plot_right, top, bottom, values, count, common_scale ? std::max(peak, 1e-300) : 0.0);
  };
  char sum[24] = "SUM -";
  if (energy.signal > 0.0) std::snprintf(sum, sizeof sum, "SUM %.5f", energy.total / energy.signal);
  draw_row(0, state.side == Side::decomposition ? "INPUT" : "OUTPUT", side.signal, state.signal_length, sum, -1.0);
  auto share_text = [&](double part, char (&out)[16]) {
    const double share = energy.total > 0.0 ? part / energy.total : 0.0;
    std::snprintf(out, sizeof out, "%6.2f%%", 100.0 * share);
    return share;
  };
  for (int16_t i = 0; i < state.levels; ++i) {
    const LevelBands& bands = side.pyramid.bands[i];
    const int16_t count = level_count(state.signal_length, i);
    char caption[2][16];
    std::snprintf(caption[0], sizeof caption[0], "APP %d", state.levels - 1 - i);
    std::snprintf(caption[1], sizeof caption[1], "DET %d", state.levels - 1 - i);
    char figure[2][16] = {};
    double share[2] = {-1.0, -1.0};
    // Only the coarsest approximation is a part of the sum; the finer ones are in it.
    if (i == state.levels - 1) share[0] = share_text(energy.approximation, figure[0]);
    share[1] = share_text(energy.detail[i], figure[1]);
    draw_row(1 + 2 * i, caption[0], bands.approximation, count, figure[0], share[0]);
    draw_row(2 + 2 * i, caption[1], bands.detail, count, figure[1], share[1]);
  }
}

// Both sides' shapes on one scale, so that a mismatch shows as two curves.
void draw_shapes(const ViewLayout& l, const SynthesisPair pairs[2], WaveletView::ShapeBuffers& b) {
  int32_t counts[2];
  double peak = 0.0;
  for (int s = 0; s < 2; ++s) {
    counts[s] = cascade_points(pairs[s].taps, iterations);
    cascade(pairs[s].lowpass, pairs[s].highpass, pairs[s].taps, iterations, b.scaling[s].data(),
            b.wavelet[s].data(), b.work.data());
    for (int32_t n = 0; n < counts[s]; ++n)
      peak = std::max({peak, std::fabs(b.scaling[s][static_cast<std::size_t>(n)]),
                       std::fabs(b.wavelet[s][static_cast<std::size_t>(n)])});
  }
  for (const PlotBox* box : {&l.scaling, &l.wavelet}) {
    draw_plot_frame(*box, box == &l.scaling ? "SCALING FUNCTION" : "WAVELET");
    const int16_t curve_top = i16(box->top + text_h + 4), curve_bottom = i16(box->bottom - 4);
    const double zero_y = (curve_top + curve_bottom) / 2.0;
    const CurveScale scale{zero_y, (curve_bottom - curve_top) / 2.0 / std::max(peak, 1e-300)};
    draw_dotted_row(i16(box->left + 1), i16(box->right - 1), i16(std::lround(zero_y)), 4);
    draw_position_ticks(*box);
    const double per_unit = box->inner_width() / shape_axis;
    const double step = (1 << iterations) / per_unit;
    for (int s = 0; s < 2; ++s) {
      const SynthesisPair& p = pairs[s];
      const std::vector<double>& values = box == &l.scaling ? b.scaling[s] : b.wavelet[s];
      const int16_t from = i16(std::lround(p.place() * per_unit));
      const int16_t to = i16(std::lround((p.place() + p.taps - 1) * per_unit));
      draw_curve(*box, values.data(), counts[s], -from * step, step, from, to, scale, side_stroke[s]);
      draw_support(*box, l.support_y, p, s);
    }
    draw_axis_ends(*box, l.axis_y, "5");
  }
}

}  // namespace

WaveletView::WaveletView(int width, int height) : target_(width, height) {
  const auto most = static_cast<std::size_t>(cascade_points(wavelet_size, iterations));
  for (int s = 0; s < 2; ++s) {
    shapes_.scaling[s].assign(most, 0.0);
    shapes_.wavelet[s].assign(most, 0.0);
  }
  shapes_.work.assign(most, 0.0);
}

void WaveletView::draw(const AppState& state, const ViewSettings& settings) {
  if (settings.page == ViewPage::map) return map_.draw(target_, state, settings.map_property);
  DrawingInto into(target_);
  if (settings.page == ViewPage::signals) return draw_signals_page(state, target_.width, target_.height);
  const ViewLayout l = place(target_.width, target_.height);
  clearviewport();
  const TransformSide* sides[2] = {&state.decomposition, &state.reconstruction};
  draw_legend(l, sides);

  SynthesisPair pairs[2];
  for (int s = 0; s < 2; ++s) pairs[s] = synthesis_of(*sides[s]);
  draw_shapes(l, pairs, shapes_);
  draw_responses(l.response, l.axis_y, pairs);
  draw_pair_figure(l, state);
  draw_facts(l, state, pairs);
  draw_graphs(l, state, settings.common_scale);
}
