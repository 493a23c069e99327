// Prints the README's table of the lengths that rebuild exactly at each depth,
// found by running the engine's own transform on every length from 2 to 312.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/limits.h"
#include "engine/rebuild_extent.h"

namespace {

// The remainders modulo 2^levels whose lengths all rebuild exactly, as a cell;
// "mixed" should a remainder hold both kinds, which no rule of remainders states.
std::string cell(int16_t levels, int16_t taps) {
  const int period = 1 << levels;
  std::vector<int> state(static_cast<std::size_t>(period), -1);  // -1 unseen, 0 no, 1 yes, 2 mixed
  for (int16_t n = static_cast<int16_t>(period); n <= max_samples; ++n) {
    int& s = state[static_cast<std::size_t>(n % period)];
    const int exact = rebuilds_exactly(n, levels, taps) ? 1 : 0;
    s = s == -1 ? exact : s == exact ? s : 2;
  }
  if (std::count(state.begin(), state.end(), 2) > 0) return "mixed";
  if (std::count(state.begin(), state.end(), 1) == period) return "every length";
  std::string remainders;
  int first = -1;
  for (int r = 0; r <= period; ++r) {
    const bool in = r < period && state[static_cast<std::size_t>(r)] == 1;
    if (in && first < 0) first = r;
    if (!in && first >= 0) {
      if (!remainders.empty()) remainders += ", ";
      remainders += first == r - 1 ? std::to_string(first) : std::to_string(first) + "–" + std::to_string(r - 1);
      first = -1;
    }
  }
  return "N mod " + std::to_string(period) + " = " + remainders;
}

}  // namespace

int main() {
  std::printf("| Levels | 2 taps | 4 taps | 6 taps | Longest for any wavelet |\n");
  std::printf("|---:|---|---|---|---:|\n");
  for (int16_t levels = 1; levels <= max_levels; ++levels) {
    std::printf("| %d |", levels);
    for (const int16_t taps : wavelet_tap_counts) std::printf(" %s |", cell(levels, taps).c_str());
    std::printf(" %d |\n", longest_exact_count(max_samples, levels));
  }
}
