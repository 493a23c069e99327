// Four lanes, compiled with -mavx2 and called only where the processor has AVX2.
#if defined(__x86_64__)
#include "engine/lane_kernels.h"

WAVEDEMO_LANE_KERNELS(avx2, 4)
WAVEDEMO_COMPARED_KERNEL(avx2, 4)
#endif
