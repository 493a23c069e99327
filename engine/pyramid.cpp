#include "engine/pyramid.h"

#include <algorithm>
#include <cassert>

namespace {

// Iterator algorithms: the WebAssembly toolchain's library lacks the ranges ones.
void copy_band(std::span<const double> from, std::span<double> to) { std::copy(from.begin(), from.end(), to.begin()); }
void zero_band(std::span<double> band) { std::fill(band.begin(), band.end(), 0.0); }

}  // namespace

Pyramid pyramid_alloc(int16_t n, int16_t levels) {
  assert(levels >= 1 && levels <= max_levels);
  Pyramid pyramid;
  pyramid.length = n;
  pyramid.levels = levels;
  // A signal too short for this depth leaves the coarser levels without arrays.
  std::size_t total = 0;
  for (int16_t i = 0; i < levels && level_count(n, i) > 0; ++i) {
    total += 2 * static_cast<std::size_t>(level_count(n, i) + tail_entries);
  }
  pyramid.coefficients.reset(new double[total]());
  double* next = pyramid.coefficients.get();
  for (int16_t i = 0; i < levels && level_count(n, i) > 0; ++i) {
    const int size = level_count(n, i) + tail_entries;
    pyramid.bands[i].approximation = next;
    pyramid.bands[i].detail = next + size;
    next += 2 * size;
  }
  return pyramid;
}

// Levels without arrays are skipped here and in zero and prune, so a pyramid for a
// short signal can still be edited safely; transforms refuse it by precondition.
void pyramid_copy(Pyramid& destination, const Pyramid& source) {
  assert(destination.length == source.length && destination.levels == source.levels);
  for (int16_t i = 0; i < source.levels; ++i) {
    if (destination.bands[i].detail == nullptr || source.bands[i].detail == nullptr) continue;
    copy_band(source.detail(i), destination.detail(i));
    // Only the coarsest approximation feeds reconstruction; the finer ones are
    // rebuilt there, so stale values must not survive the copy.
    if (i == source.levels - 1) {
      copy_band(source.approximation(i), destination.approximation(i));
    } else {
      zero_band(destination.approximation(i));
    }
  }
}

void pyramid_zero(Pyramid& pyramid) {
  for (int16_t i = 0; i < pyramid.levels; ++i) {
    zero_band(pyramid.approximation(i));
    zero_band(pyramid.detail(i));
  }
}

void pyramid_prune(Pyramid& pyramid, int16_t k) {
  for (int16_t i = 0; i < k && i < pyramid.levels; ++i) zero_band(pyramid.detail(i));
}
