#pragma once
#include <cstdint>
#include "engine/limits.h"
#include "engine/pyramid.h"

inline constexpr int name_capacity = 20;  // file names, terminator included

struct TransformSide {
  double alpha = 0.0;
  double beta = 0.0;
  double wavelet[wavelet_size] = {};
  double lowpass[wavelet_size] = {};
  double highpass[wavelet_size] = {};
  int16_t filter_length = 0;
  Pyramid pyramid;
  double signal[signal_capacity] = {};
  char signal_name[name_capacity] = {};
  char coef_name[name_capacity] = {};
};

struct AppState {
  TransformSide decomposition;
  TransformSide reconstruction;
  int16_t recon_mode = 0;  // 0: decomposition side current, 1: reconstruction side
  int16_t signal_length = 0;
  int16_t levels = 0;
  double signal_mse = 0.0;
  int16_t help_page = 0;  // 0 parameters, 1 and 2 the help pages
  int16_t top_level = 0;  // view level shown in the top band, 0 the signal
  int16_t table_active = 0;
};

extern AppState app;

// Start values; releases the pyramids of an earlier call, so tests may call it again.
void init_state();
TransformSide& current_side();
void redesign_side(TransformSide& side);
void replace_pyramids(int16_t new_length, int16_t new_levels);
// Sets the input's entries from signal_length up to the last sample slot to 0.0:
// decomposition reads five entries past the samples and takes them for zeros.
void clear_input_after_samples();
