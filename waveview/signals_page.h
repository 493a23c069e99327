#pragma once
// The wavelet view's signals page: the decomposition side's input and the
// reconstruction side's output over each other on one scale, and below, on its
// own scale, their difference with its largest magnitude, so that what a rebuild
// changed shows as a picture: a mismatched pair's delay, what a threshold removed.
#include <cstdint>
#include <string>

#include "state/app_state.h"

// The largest magnitude of input - output over the samples, and the first sample
// where it lies; values that are no number, or infinite, are passed over.
struct SignalDifference {
  double largest = 0.0;
  int16_t at = 0;
};
SignalDifference signal_difference(const AppState& state);

// The page's figure, as it writes it: "LARGEST 1.234E-02 AT 17", or "LARGEST 0".
std::string largest_difference_text(const SignalDifference& d);

// The same figure for a log beside a picture of the view: "difference MAX", MAX
// to 17 digits.
std::string difference_log_line(const AppState& state);

// Draws the page over the whole drawing target, width x height pixels.
void draw_signals_page(const AppState& state, int width, int height);
