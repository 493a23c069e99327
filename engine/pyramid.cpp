#include "engine/pyramid.h"

#include <cassert>

#include "engine/limits.h"

namespace {

int16_t array_size(int16_t n, int16_t i) {
  return static_cast<int16_t>(level_count(n, i) + tail_entries);
}

void fill_zero(double* array, int16_t size) {
  for (int16_t j = 0; j < size; ++j) array[j] = 0.0;
}

}  // namespace

Pyramid pyramid_alloc(int16_t n, int16_t levels) {
  assert(levels >= 1 && levels <= max_levels);
  Pyramid pyramid;
  pyramid.bands = new LevelBands[levels]();
  for (int16_t i = 0; i < levels; ++i) {
    // A signal too short for this depth leaves the coarser levels without arrays.
    if (level_count(n, i) == 0) break;
    pyramid.bands[i].approximation = new double[array_size(n, i)]();
    pyramid.bands[i].detail = new double[array_size(n, i)]();
  }
  return pyramid;
}

void pyramid_free(Pyramid& pyramid, int16_t levels) {
  if (pyramid.bands == nullptr) return;
  for (int16_t i = static_cast<int16_t>(levels - 1); i >= 0; --i) {
    delete[] pyramid.bands[i].detail;
    delete[] pyramid.bands[i].approximation;
  }
  delete[] pyramid.bands;
  pyramid.bands = nullptr;
}

// Levels without arrays are skipped here and in zero and prune, so a pyramid for a
// short signal can still be edited safely; transforms refuse it by precondition.
void pyramid_copy(Pyramid& destination, const Pyramid& source, int16_t n, int16_t levels) {
  for (int16_t i = 0; i < levels; ++i) {
    LevelBands& to = destination.bands[i];
    const LevelBands& from = source.bands[i];
    if (to.detail == nullptr || from.detail == nullptr) continue;
    // Only the coarsest approximation feeds reconstruction; the finer ones are
    // rebuilt there, so stale values must not survive the copy.
    const bool coarsest = i == levels - 1;
    const int16_t size = array_size(n, i);
    for (int16_t j = 0; j < size; ++j) {
      to.detail[j] = from.detail[j];
      to.approximation[j] = coarsest ? from.approximation[j] : 0.0;
    }
  }
}

void pyramid_zero(Pyramid& pyramid, int16_t n, int16_t levels) {
  for (int16_t i = 0; i < levels; ++i) {
    LevelBands& band = pyramid.bands[i];
    if (band.detail == nullptr) continue;
    fill_zero(band.approximation, array_size(n, i));
    fill_zero(band.detail, array_size(n, i));
  }
}

void pyramid_prune(Pyramid& pyramid, int16_t n, int16_t k) {
  for (int16_t i = 0; i < k; ++i) {
    LevelBands& band = pyramid.bands[i];
    if (band.detail == nullptr) continue;
    fill_zero(band.detail, array_size(n, i));
  }
}
