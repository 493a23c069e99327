#pragma once
// How much of a signal's energy each level of its pyramid holds, in orthonormal
// units: level i's details times sqrt(2)^(i + 1), the coarsest approximation
// times sqrt(2)^levels, squared and summed over every entry the arrays hold. With
// an orthogonal wavelet the parts add up to the signal's own energy wherever the
// pyramid keeps every output of the convolution.
#include <cstdint>

#include "engine/limits.h"
#include "engine/pyramid.h"

struct LevelEnergy {
  int16_t levels = 0;
  double detail[max_levels] = {};  // index i the pyramid's level i, 0 the finest
  double approximation = 0.0;      // the coarsest level's
  double total = 0.0;              // the sum of the parts
  double signal = 0.0;             // the sum of squares of the first N samples
};

LevelEnergy level_energy(const Pyramid& pyramid, const double* signal, int16_t signal_length);
