// Two lanes: SSE2 on every x86-64, WebAssembly SIMD in the browser, plain scalar
// code from the same source anywhere else.
#include "engine/lane_kernels.h"

WAVEDEMO_LANE_KERNELS(2_lanes, 2)
WAVEDEMO_COMPARED_KERNEL(2_lanes, 2)
