#pragma once
// How a pixel's value shows on every surface: 0 to 15 as 16 evenly spaced greys,
// 0 black and 15 white. The emulated screen draws only 0 and 15; the wavelet
// view's map uses the levels between.
#include <cstdint>

inline constexpr uint8_t grey_levels = 16;

inline constexpr uint8_t grey_of(uint8_t pixel) {
  return static_cast<uint8_t>((pixel < grey_levels ? pixel : grey_levels - 1) * 17);
}

// Opaque, the grey in each colour channel, whatever their order.
inline constexpr uint32_t opaque_grey_of(uint8_t pixel) { return 0xFF000000u | grey_of(pixel) * 0x010101u; }
