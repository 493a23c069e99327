#pragma once
// Apart from the window's code, without SDL, so that tests can read it.
#include <string_view>

// Whether OpenGL's renderer name (GL_RENDERER) is one of the rasterisers that
// draw on the processor rather than a GPU.
bool cpu_rasteriser(std::string_view gl_renderer);
