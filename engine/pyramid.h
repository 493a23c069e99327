#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/limits.h"

// A level's two arrays, each level_count + tail_entries entries; null past the
// levels a short signal has room for.
struct LevelBands {
  double* approximation = nullptr;
  double* detail = nullptr;
};

inline int16_t level_count(int16_t n, int16_t i) { return static_cast<int16_t>(n >> (i + 1)); }

// Every level's arrays in one allocation, index 0 the finest, with the length and
// levels it was made for. Moving keeps the arrays where they are; copying is not
// allowed, since two pyramids never share arrays.
struct Pyramid {
  int16_t length = 0;
  int16_t levels = 0;
  std::unique_ptr<double[]> coefficients;
  LevelBands bands[max_levels] = {};

  // Entries of either array of level i, tail included; 0 for a level without arrays.
  int16_t band_size(int16_t i) const {
    return bands[i].detail == nullptr ? 0 : static_cast<int16_t>(level_count(length, i) + tail_entries);
  }
  std::span<double> approximation(int16_t i) const { return {bands[i].approximation, span_size(i)}; }
  std::span<double> detail(int16_t i) const { return {bands[i].detail, span_size(i)}; }

 private:
  std::size_t span_size(int16_t i) const { return static_cast<std::size_t>(band_size(i)); }
};

// Zeroed arrays for n samples and 1 to max_levels levels.
Pyramid pyramid_alloc(int16_t n, int16_t levels);
// Both pyramids have the same shape.
void pyramid_copy(Pyramid& destination, const Pyramid& source);
void pyramid_zero(Pyramid& pyramid);
// Zeroes the detail of the k finest levels.
void pyramid_prune(Pyramid& pyramid, int16_t k);
