#pragma once
#include <cstdint>

#include "engine/limits.h"
#include "engine/pyramid.h"

// What decomposition and reconstruction rely on and never test at run time: every
// level of the pyramid has its arrays, and the filters have a usable length. The
// signal arrays must hold n + tail_entries entries (317 for max_samples).
inline bool transform_arguments_valid(const Pyramid& pyramid, int16_t n,
                                      int16_t filter_length, int16_t levels) {
  return levels >= 1 && levels <= max_levels && filter_length >= 1 &&
         filter_length <= wavelet_size && (n >> levels) >= 1 && pyramid.levels >= levels &&
         pyramid.bands[levels - 1].approximation != nullptr &&
         pyramid.bands[levels - 1].detail != nullptr;
}
