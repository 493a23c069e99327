#pragma once
#include <cstdint>

struct LevelBands {
  double* approximation = nullptr;  // level_count + 5 entries
  double* detail = nullptr;
};

// One record per level, index 0 the finest. The pyramid does not know its own
// shape: every operation is given the N and levels it was allocated with.
struct Pyramid {
  LevelBands* bands = nullptr;
};

inline int16_t level_count(int16_t n, int16_t i) { return static_cast<int16_t>(n >> (i + 1)); }

Pyramid pyramid_alloc(int16_t n, int16_t levels);
void pyramid_free(Pyramid& pyramid, int16_t levels);
void pyramid_copy(Pyramid& destination, const Pyramid& source, int16_t n, int16_t levels);
void pyramid_zero(Pyramid& pyramid, int16_t n, int16_t levels);
void pyramid_prune(Pyramid& pyramid, int16_t n, int16_t k);
