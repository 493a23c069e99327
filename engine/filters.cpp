#include "engine/wavelet.h"

namespace {

// +1 for an odd wavelet index, -1 for an even one: the sign follows the position
// in the wavelet, not the tap number.
double parity_sign(int16_t k) { return static_cast<double>(2 * (k % 2) - 1); }

}  // namespace

WaveletSpan wavelet_span(const double wavelet[6]) {
  int16_t first_index = 0;
  while (first_index < 5 && wavelet[first_index] == 0.0) ++first_index;
  int16_t last_index = 5;
  while (last_index > first_index && wavelet[last_index] == 0.0) --last_index;

  // The synthesis alignment cancels the analysis delay only for an even number of
  // taps, so an odd span takes in one zero coefficient beside it.
  if ((last_index - first_index + 1) % 2 != 0) {
    if (last_index < 5) {
      ++last_index;
    } else {
      --first_index;
    }
  }
  return {first_index, static_cast<int16_t>(last_index - first_index + 1)};
}

int16_t derive_filters(const double wavelet[6], double lowpass[6], double highpass[6], FilterUse use) {
  const auto [first_index, filter_length] = wavelet_span(wavelet);
  const int16_t last_index = static_cast<int16_t>(first_index + filter_length - 1);

  for (int16_t i = 0; i < filter_length; ++i) {
    const int16_t forward = static_cast<int16_t>(first_index + i);
    const int16_t backward = static_cast<int16_t>(last_index - i);
    if (use == FilterUse::analysis) {
      lowpass[i] = wavelet[backward] / 2.0;
      highpass[i] = parity_sign(forward) * wavelet[forward] / 2.0;
    } else {
      lowpass[i] = wavelet[forward];
      highpass[i] = parity_sign(backward) * wavelet[backward];
    }
  }
  for (int16_t i = filter_length; i < 6; ++i) {
    lowpass[i] = 0.0;
    highpass[i] = 0.0;
  }
  return filter_length;
}
