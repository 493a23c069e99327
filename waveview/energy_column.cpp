/*
 * Measures one side's energy through level_energy and renders it in two forms: a figure on screen
 * and text lines for a log. Both start from current_side_energy, which takes the side and the
 * signal length from the state. The log prints full-precision numbers, while the screen caller
 * supplies its own shortened text and share.
 */
#include "waveview/energy_column.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics.h"

namespace {

// 17 significant digits let a reader recover the same double; the longest result, 24 characters,
// fits the buffer.
std::string exact(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

double share_of(double part, double total) { return total > 0.0 ? part / total : 0.0; }

}  // namespace

LevelEnergy current_side_energy(const AppState& state) {
  const TransformSide& side = state.side == Side::decomposition ? state.decomposition : state.reconstruction;
  return level_energy(side.pyramid, side.signal, state.signal_length);
}

void draw_energy_figure(int16_t x, int16_t y, int16_t bar_width, const char* text, double share) {
  outtextxy(x, y, text);
  // The sum's text, such as "SUM 0.99995", runs past the seven character cells where a bar would
  // start, so a negative share must stop here.
  if (share < 0.0) return;
  const int16_t bar_left = static_cast<int16_t>(x + 7 * 8);
  // With bar_width 62, a share of 0.5 fills 31 pixels; one that rounds to 0 leaves an empty
  // outline.
  const int16_t length = static_cast<int16_t>(std::lround(std::clamp(share, 0.0, 1.0) * bar_width));
  rectangle(bar_left, static_cast<int16_t>(y + 1), static_cast<int16_t>(bar_left + bar_width), static_cast<int16_t>(y + 6));
  if (length > 0) bar(bar_left, static_cast<int16_t>(y + 1), static_cast<int16_t>(bar_left + length), static_cast<int16_t>(y + 6));
}

std::vector<std::string> energy_log_lines(const AppState& state) {
  const LevelEnergy e = current_side_energy(state);
  const std::string side = state.side == Side::decomposition ? "decomposition" : "reconstruction";
  std::vector<std::string> lines;
  lines.push_back("energy " + side + " signal " + exact(e.signal));
  lines.push_back("energy " + side + " sum " + exact(e.total) + " " + (e.signal > 0.0 ? exact(e.total / e.signal) : "-"));
  // Index 0 is the finest level, so captions count down: with 3 levels, i = 0 is written as det 2.
  for (int16_t i = 0; i < e.levels; ++i)
    lines.push_back("energy " + side + " det " + std::to_string(e.levels - 1 - i) + " " + exact(e.detail[i]) + " " +
                    exact(share_of(e.detail[i], e.total)));
  if (e.levels > 0)
    lines.push_back("energy " + side + " app 0 " + exact(e.approximation) + " " + exact(share_of(e.approximation, e.total)));
  return lines;
}
