#pragma once
#include <cstdint>

// A side decomposes with analysis filters and reconstructs with synthesis filters.
enum class FilterUse : int8_t { analysis, synthesis };

// The six coefficients a..f of the two-angle wavelet; magnitudes below 1e-15 become 0.0.
void design_wavelet(double alpha, double beta, double wavelet[6]);

// The cosines and sines of alpha, beta and alpha - beta.
struct AngleTrig {
  double ca, sa, cb, sb, cd, sd;
};
// The same design from them: for a grid of angles, whose cosines and sines are
// worked out once a row and a column.
void design_wavelet_from_trig(const AngleTrig& trig, double wavelet[6]);

// The coefficients that derive_filters keeps: from first_index, filter_length of them.
struct WaveletSpan {
  int16_t first_index, filter_length;
};
WaveletSpan wavelet_span(const double wavelet[6]);

// Trims the wavelet to its non-zero span, widened by one zero coefficient when the
// span is odd so that the pair always reconstructs, and writes the side's filter
// pair for its use. Returns
// filter_length (2, 4 or 6).
int16_t derive_filters(const double wavelet[6], double lowpass[6], double highpass[6], FilterUse use);
