#pragma once
#include <cstdint>

#include "engine/limits.h"
#include "engine/pyramid.h"
#include "state/screen_layout.h"
#include "state/table_rows.h"

// The side the commands and the view work on.
enum class Side : int8_t { decomposition, reconstruction };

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

// Everything the program knows between two keys. Commands change it; views only
// read it. The screen layout is set once the adapter is known.
struct AppState {
  TransformSide decomposition;
  TransformSide reconstruction;
  Side side = Side::decomposition;
  int16_t signal_length = 0;
  int16_t levels = 0;
  double signal_mse = 0.0;
  int16_t help_page = 0;  // 0 parameters, 1 and 2 the help pages
  int16_t top_level = 0;  // view level shown in the top band, 0 the signal
  bool table_active = false;
  TableView table;
  bool quit_requested = false;
  ScreenLayout layout = {};
};

// The start values in every field but the layout.
void init_state(AppState& app);
TransformSide& current_side(AppState& app);
const TransformSide& current_side(const AppState& app);
TransformSide& other_side(AppState& app);
// The side's wavelet and filters from its angles; `side` is one of app's two.
void redesign_side(AppState& app, TransformSide& side);
void replace_pyramids(AppState& app, int16_t new_length, int16_t new_levels);
// Sets the input's entries from signal_length up to the last sample slot to 0.0:
// decomposition reads five entries past the samples and takes them for zeros.
void clear_input_after_samples(AppState& app);
