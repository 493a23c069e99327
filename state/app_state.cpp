#include "state/app_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/portable_trig.h"
#include "engine/wavelet.h"

TransformSide& current_side(AppState& app) { return app.side == Side::decomposition ? app.decomposition : app.reconstruction; }

const TransformSide& current_side(const AppState& app) {
  return app.side == Side::decomposition ? app.decomposition : app.reconstruction;
}

TransformSide& other_side(AppState& app) { return app.side == Side::decomposition ? app.reconstruction : app.decomposition; }

void redesign_side(AppState& app, TransformSide& side) {
  const FilterUse use = &side == &app.reconstruction ? FilterUse::synthesis : FilterUse::analysis;
  design_wavelet(side.alpha, side.beta, side.wavelet);
  side.filter_length = derive_filters(side.wavelet, side.lowpass, side.highpass, use);
}

void replace_pyramids(AppState& app, int16_t new_length, int16_t new_levels) {
  app.reconstruction.pyramid = Pyramid{};
  app.decomposition.pyramid = Pyramid{};
  app.decomposition.pyramid = pyramid_alloc(new_length, new_levels);
  app.reconstruction.pyramid = pyramid_alloc(new_length, new_levels);
}

void clear_input_after_samples(AppState& app) {
  for (int16_t i = app.signal_length; i < max_samples; ++i) app.decomposition.signal[i] = 0.0;
}

// The default input: a sine of period 100 samples. The phase is formed in
// extended precision and rounded to double once, which fixes the last digit of
// the later samples. Taken once: the sines in long double cost more than all the
// rest of a fresh start, which the fuzz targets make at every input.
static void fill_default_sine(double* signal, int16_t n) {
  static const std::array<double, max_samples> sine = [] {
    std::array<double, max_samples> samples;
    const long double step = static_cast<long double>(0.02) * static_cast<long double>(std::numbers::pi);
    for (int16_t i = 0; i < max_samples; ++i) {
      const double phase = static_cast<double>(step * static_cast<long double>(i));
      samples[i] = portable_sin(phase);
    }
    return samples;
  }();
  std::copy(sine.begin(), sine.begin() + n, signal);
}

void init_state(AppState& app) {
  const ScreenLayout layout = app.layout;
  app = AppState{};
  app.layout = layout;

  app.signal_length = max_samples;
  fill_default_sine(app.decomposition.signal, app.signal_length);
  app.top_level = 0;
  app.levels = 3;
  app.decomposition.pyramid = pyramid_alloc(app.signal_length, app.levels);
  app.reconstruction.pyramid = pyramid_alloc(app.signal_length, app.levels);
  app.side = Side::decomposition;
  app.help_page = 1;
  redesign_side(app, app.decomposition);
  redesign_side(app, app.reconstruction);
}
