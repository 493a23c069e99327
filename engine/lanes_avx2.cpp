// Four lanes, compiled with -mavx2 and called only where the processor has AVX2.
#if defined(__x86_64__)
#include "engine/lane_kernels.h"

void analysis_level_avx2(const double* input, int16_t n, const double* lowpass,
                         const double* highpass, int16_t filter_length, double* approximation,
                         double* detail) {
  analysis_level_lanes<4>(input, n, lowpass, highpass, filter_length, approximation, detail);
}

void synthesis_level_avx2(const double* approximation, const double* detail, int16_t n,
                          const double* lowpass, const double* highpass, int16_t filter_length,
                          double* target) {
  synthesis_level_lanes<4>(approximation, detail, n, lowpass, highpass, filter_length, target);
}
#endif
