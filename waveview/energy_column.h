#pragma once
// The current side's energy per level, in orthonormal units, beside the wavelet
// view's graph rows: each level's share of the levels' sum as a number and a bar,
// and on the signal's row that sum against the signal's own energy, which an
// orthogonal wavelet keeps wherever the pyramid holds every output.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/level_energy.h"
#include "state/app_state.h"

inline constexpr int16_t energy_column_chars = 15;

LevelEnergy current_side_energy(const AppState& state);

// The row's figure: "SUM 0.99995" for the signal, "12.34%" and a bar for a level;
// share < 0 draws no bar.
void draw_energy_figure(int16_t x, int16_t y, int16_t bar_width, const char* text, double share);

// One line per figure, for a log that keeps them beside a picture of the view:
//   energy SIDE signal ENERGY
//   energy SIDE sum ENERGY RATIO            (RATIO "-" when the signal has none)
//   energy SIDE det|app CAPTION ENERGY SHARE
// CAPTION numbers levels as the screen's captions do, 0 the coarsest.
std::vector<std::string> energy_log_lines(const AppState& state);
