/*
 * Writes and reads 8-bit grey PNG files through libpng's simplified API, with the rows packed
 * without padding. A screen is first enlarged into a buffer of greys, which then goes out by the
 * same path as plain grey data. Failures come back as false.
 */
#include "platform/png_file.h"

#include <png.h>

#include "platform/grey_levels.h"

bool write_grey_png(const std::string& path, const uint8_t* grey, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  return png_image_write_to_file(&image, path.c_str(), 0, grey, width, nullptr) != 0;
}

// width and height are set only on success, but grey may already be resized when this returns
// false.
bool read_grey_png(const std::string& path, std::vector<uint8_t>& grey, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, which fills in the file's own format; libpng then converts the
  // pixels to grey, and PNG_IMAGE_SIZE counts one byte a pixel.
  image.format = PNG_FORMAT_GRAY;
  grey.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

// width and scale must be at least 1, since both end up as divisors.
bool write_screen_png(const std::string& path, const uint8_t* pixels, int width, int height, int scale,
                      ScreenInk ink) {
  // For print the greys run the other way: dark ink on white paper.
  const bool print = ink == ScreenInk::print;
  const auto out_width = static_cast<std::size_t>(width) * static_cast<std::size_t>(scale);
  std::vector<uint8_t> grey(out_width * static_cast<std::size_t>(height) * static_cast<std::size_t>(scale));
  for (std::size_t row = 0; row < grey.size() / out_width; ++row) {
    // Dividing by scale repeats each source row: at scale 3, output rows 0 to 2 read row 0 and row
    // 3 reads row 1. Columns repeat likewise.
    const uint8_t* source = pixels + row / static_cast<std::size_t>(scale) * static_cast<std::size_t>(width);
    uint8_t* out = grey.data() + row * out_width;
    for (std::size_t x = 0; x < out_width; ++x) {
      const uint8_t g = grey_of(source[x / static_cast<std::size_t>(scale)]);
      out[x] = print ? static_cast<uint8_t>(255 - g) : g;
    }
  }
  return write_grey_png(path, grey.data(), width * scale, height * scale);
}
