#pragma once
// Integers and floats stored in a byte order other than the machine's, read by
// value so that neither alignment nor the host's order matters.
#include <cstdint>
#include <cstring>
#include <string_view>

// The `size` bytes at `bytes[0]`, the caller having checked they are there.
inline uint64_t unsigned_at(std::string_view bytes, std::size_t at, std::size_t size, bool big_endian) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<uint8_t>(bytes[at + (big_endian ? i : size - 1 - i)]);
    value = value << 8 | byte;
  }
  return value;
}

// Two's complement of `size` bytes.
inline int64_t signed_at(std::string_view bytes, std::size_t at, std::size_t size, bool big_endian) {
  const uint64_t value = unsigned_at(bytes, at, size, big_endian);
  const unsigned shift = static_cast<unsigned>(64 - 8 * size);
  return static_cast<int64_t>(value << shift) >> shift;
}

// IEEE single or double precision. memcpy, since the browser's C++ library has
// no std::bit_cast.
inline double float_at(std::string_view bytes, std::size_t at, std::size_t size, bool big_endian) {
  if (size == 4) {
    const auto bits = static_cast<uint32_t>(unsigned_at(bytes, at, 4, big_endian));
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return static_cast<double>(value);
  }
  const uint64_t bits = unsigned_at(bytes, at, 8, big_endian);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline bool machine_is_big_endian() {
  const uint16_t one = 1;
  uint8_t first = 0;
  std::memcpy(&first, &one, 1);
  return first == 0;
}
