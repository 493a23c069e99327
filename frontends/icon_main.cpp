// wavedemo-icons: the desktop icon, cut from a screen shot of the program and
// scaled to each size the icon theme asks for. Used by the build only:
//   wavedemo-icons SHOT.png X Y SIDE OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/apps/wavedemo.png for every SIZE.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_file.h"

namespace {

struct Grey {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

// Each output pixel is the mean of the square of the source it covers, parts
// of pixels counted by their share: thin lines fade instead of vanishing.
// Coordinates are counted in 1/(side * size) of a source pixel, so that every
// weight is a whole number.
std::vector<uint8_t> scale_square(const Grey& shot, int x0, int y0, int side, int size) {
  auto overlap = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    const int64_t lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
    return hi > lo ? hi - lo : 0;
  };
  std::vector<uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int oy = 0; oy < size; ++oy)
    for (int ox = 0; ox < size; ++ox) {
      int64_t sum = 0;
      for (int sy = oy * side / size; sy < side && sy * size < (oy + 1) * side; ++sy) {
        const int64_t wy = overlap(int64_t{oy} * side, int64_t{oy + 1} * side, int64_t{sy} * size, int64_t{sy + 1} * size);
        for (int sx = ox * side / size; sx < side && sx * size < (ox + 1) * side; ++sx) {
          const int64_t wx = overlap(int64_t{ox} * side, int64_t{ox + 1} * side, int64_t{sx} * size, int64_t{sx + 1} * size);
          const std::size_t at = static_cast<std::size_t>(y0 + sy) * static_cast<std::size_t>(shot.width) +
                                 static_cast<std::size_t>(x0 + sx);
          sum += wx * wy * shot.pixels[at];
        }
      }
      const int64_t whole = int64_t{side} * side;
      out[static_cast<std::size_t>(oy) * static_cast<std::size_t>(size) + static_cast<std::size_t>(ox)] =
          static_cast<uint8_t>((sum + whole / 2) / whole);
    }
  return out;
}

int usage() {
  std::fprintf(stderr, "Usage: wavedemo-icons SHOT.png X Y SIDE OUTDIR SIZE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) return usage();
  Grey shot;
  if (!read_grey_png(argv[1], shot.pixels, shot.width, shot.height)) {
    std::fprintf(stderr, "wavedemo-icons: cannot read %s\n", argv[1]);
    return 1;
  }
  const int x = std::stoi(argv[2]), y = std::stoi(argv[3]), side = std::stoi(argv[4]);
  if (x < 0 || y < 0 || side < 1 || x + side > shot.width || y + side > shot.height) {
    std::fprintf(stderr, "wavedemo-icons: the square lies outside the %dx%d shot\n", shot.width, shot.height);
    return 1;
  }
  for (int i = 6; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    if (size < 1) return usage();
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[5]) / name / "apps";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> icon = scale_square(shot, x, y, side, size);
    if (!write_grey_png((dir / "wavedemo.png").string(), icon.data(), size, size)) {
      std::fprintf(stderr, "wavedemo-icons: cannot write %s\n", (dir / "wavedemo.png").c_str());
      return 1;
    }
  }
  return 0;
}
