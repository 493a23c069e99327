// Two lanes: SSE2 on every x86-64, WebAssembly SIMD in the browser, plain scalar
// code from the same source anywhere else.
#include "engine/lane_kernels.h"

void analysis_level_2_lanes(const double* input, int16_t n, const double* lowpass,
                            const double* highpass, int16_t filter_length, double* approximation,
                            double* detail) {
  analysis_level_lanes<2>(input, n, lowpass, highpass, filter_length, approximation, detail);
}

void synthesis_level_2_lanes(const double* approximation, const double* detail, int16_t n,
                             const double* lowpass, const double* highpass,
                             int16_t filter_length, double* target) {
  synthesis_level_lanes<2>(approximation, detail, n, lowpass, highpass, filter_length, target);
}
