// Eight lanes, compiled with -mavx512f and called only where the processor has it.
#if defined(__x86_64__)
#include "engine/lane_kernels.h"

void analysis_level_avx512(const double* input, int16_t n, const double* lowpass,
                           const double* highpass, int16_t filter_length, double* approximation,
                           double* detail) {
  analysis_level_lanes<8>(input, n, lowpass, highpass, filter_length, approximation, detail);
}

void synthesis_level_avx512(const double* approximation, const double* detail, int16_t n,
                            const double* lowpass, const double* highpass,
                            int16_t filter_length, double* target) {
  synthesis_level_lanes<8>(approximation, detail, n, lowpass, highpass, filter_length, target);
}
#endif
