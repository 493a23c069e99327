// Which OpenGL renderers the window takes for rasterisers on the processor, by
// the names their drivers give.
#include <gtest/gtest.h>

#include "platform/sdl/cpu_rasteriser.h"

namespace {

TEST(WindowRenderer, OpenGLOnTheProcessorIsToldFromAGpu) {
  const struct {
    const char* name;
    bool on_the_processor;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},  // Mesa, as under Xvfb
      {"softpipe", true},
      {"Software Rasterizer", true},  // Mesa's old swrast
      {"SWR (LLVM 10.0.0, 256 bits)", true},
      {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},  // WARP under WSL
      // GPU drivers, some built on LLVM and naming it.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (NVIDIA GeForce RTX 3070)", false},
      {"D3D12 (NVIDIA GeForce RTX 3070)", false},
      {"", false},  // no answer: SDL's default stays
  };
  for (const auto& c : cases) EXPECT_EQ(cpu_rasteriser(c.name), c.on_the_processor) << c.name;
}

}  // namespace
