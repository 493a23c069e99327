// Screen rectangles saved to and restored from image buffers: a 4-byte header
// (width and height, 16 bits each) followed by one byte a pixel, row by row.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

struct ImageHeader {
  uint16_t width, height;
};

// Both ends count and may come in either order: 10 to 12 and 12 to 10 each span 3.
int span(int16_t a, int16_t b) { return std::abs(b - a) + 1; }

}  // namespace

uint32_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  // Columns 0 to 9 and rows 0 to 4 need 4 + 10 * 5 = 54 bytes.
  return static_cast<uint32_t>(sizeof(ImageHeader) + static_cast<uint32_t>(span(left, right)) * span(top, bottom));
}

void* image_alloc(uint32_t size) {
  if (machine().fail_image_alloc) return nullptr;
  // Zeroed, so a buffer that was never filled has a header of 0 by 0, and putimage draws nothing
  // from it.
  return std::calloc(size, 1);
}

void image_free(void* buffer) { std::free(buffer); }

void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* buffer) {
  const Machine& m = machine();
  const int w = span(left, right), h = span(top, bottom);
  const ImageHeader header{static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
  std::memcpy(buffer, &header, sizeof header);
  uint8_t* out = static_cast<uint8_t*>(buffer) + sizeof header;
  std::memset(out, 0, static_cast<std::size_t>(w) * h);
  // Pixels beyond the screen read as black.
  const int x0 = std::min(left, right) + m.origin_x, y0 = std::min(top, bottom) + m.origin_y;
  // Clipped to the screen and not to the viewport's clip, so pixels outside the viewport are saved
  // too.
  const int cx0 = std::max(x0, 0), cx1 = std::min(x0 + w - 1, m.width - 1);
  const int cy0 = std::max(y0, 0), cy1 = std::min(y0 + h - 1, m.height - 1);
  for (int y = cy0; y <= cy1 && cx0 <= cx1; ++y)
    std::memcpy(out + static_cast<std::size_t>(y - y0) * w + (cx0 - x0),
                &m.pixels[static_cast<std::size_t>(y) * m.width + cx0], cx1 - cx0 + 1);
  // The rectangle is passed on unclipped, in screen coordinates, so it has the size the header
  // records.
  if (m.backend) m.backend->image_saved(buffer, {x0, y0, x0 + w - 1, y0 + h - 1});
  machine_image_saved(buffer, {x0, y0, x0 + w - 1, y0 + h - 1});
}

void putimage(int16_t left, int16_t top, const void* buffer, int16_t /*op*/) {
  Machine& m = machine();
  ImageHeader header;
  std::memcpy(&header, buffer, sizeof header);
  const uint8_t* in = static_cast<const uint8_t*>(buffer) + sizeof header;
  const int w = header.width, h = header.height;
  const int x0 = left + m.origin_x, y0 = top + m.origin_y;
  // Drawing does keep to the viewport's clip. The read offset follows it: an image placed 3
  // columns left of the clip is read from its column 3.
  const int cx0 = std::max(x0, m.clip.left), cx1 = std::min(x0 + w - 1, m.clip.right);
  const int cy0 = std::max(y0, m.clip.top), cy1 = std::min(y0 + h - 1, m.clip.bottom);
  // The test on the columns belongs to the condition because an image wholly outside the clip
  // would otherwise give memcpy a negative length, converted to a huge one.
  for (int y = cy0; y <= cy1 && cx0 <= cx1; ++y)
    std::memcpy(&m.pixels[static_cast<std::size_t>(y) * m.width + cx0],
                in + static_cast<std::size_t>(y - y0) * w + (cx0 - x0), cx1 - cx0 + 1);
  if (m.backend) m.backend->image_put(buffer, {x0, y0, x0 + w - 1, y0 + h - 1});
  machine_image_put(buffer, {x0, y0, x0 + w - 1, y0 + h - 1});
}
