#include "platform/sdl/screen_shot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/png_file.h"

void save_screen_shot(const Framebuffer& frame, int scale) {
  for (int n = 1; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "WAVE%04d.PNG", n);
    std::error_code error;
    if (std::filesystem::exists(name, error)) continue;
    if (!write_screen_png(name, frame.pixels, frame.width, frame.height, scale))
      std::fprintf(stderr, "wavedemo: cannot write the screen shot %s\n", name);
    return;
  }
  std::fprintf(stderr, "wavedemo: no free name for a screen shot: WAVE0001.PNG to WAVE9999.PNG all exist\n");
}
