// Eight lanes, compiled with -mavx512f and called only where the processor has it.
#if defined(__x86_64__)
#include "engine/lane_kernels.h"

WAVEDEMO_LANE_KERNELS(avx512, 8)
#endif
