#include "platform/sdl/cpu_rasteriser.h"

bool cpu_rasteriser(std::string_view gl_renderer) {
  // Mesa's llvmpipe (also under zink or a virtual GPU's guest driver), softpipe,
  // the old swrast and OpenSWR, and Windows' WARP behind Mesa's D3D12 driver. A
  // GPU driver built on LLVM names LLVM too, but never llvmpipe.
  for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR (", "Basic Render Driver"}) {
    if (gl_renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}
