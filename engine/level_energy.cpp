/*
 * Weighs the energy of a signal against that of its pyramid's parts, rescaling coefficients to
 * orthonormal size before squaring them.
 */
#include "engine/level_energy.h"

#include "engine/threshold.h"

namespace {

double sum_of_squares(const double* values, int16_t count, double scale) {
  double sum = 0.0;
  for (int16_t k = 0; k < count; ++k) {
    const double v = values[k] * scale;
    sum += v * v;
  }
  return sum;
}

}  // namespace

LevelEnergy level_energy(const Pyramid& pyramid, const double* signal, int16_t signal_length) {
  LevelEnergy e;
  e.levels = pyramid.levels;
  e.signal = sum_of_squares(signal, signal_length, 1.0);
  for (int16_t i = 0; i < pyramid.levels; ++i) {
    e.detail[i] = sum_of_squares(pyramid.bands[i].detail, pyramid.band_size(i), orthonormal_detail_scale(i));
    e.total += e.detail[i];
  }
  // The finer approximations are left out, since their energy is already split among the details
  // and the coarsest approximation. With 0 levels the index is -1 and the approximation's share
  // stays 0.
  const int16_t coarsest = static_cast<int16_t>(pyramid.levels - 1);
  if (coarsest >= 0)
    e.approximation = sum_of_squares(pyramid.bands[coarsest].approximation, pyramid.band_size(coarsest),
                                     orthonormal_approximation_scale(pyramid.levels));
  e.total += e.approximation;
  return e;
}
