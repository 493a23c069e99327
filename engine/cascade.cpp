#include "engine/cascade.h"

#include <algorithm>
#include <cassert>

namespace {

// One refinement: output = filter * (input upsampled by 2), that is
// output[n] = sum_m filter[n - 2m] input[m]; input has `count` entries and the
// output count * 2 + taps - 2. The sum doubles the mass, so starting from a unit
// impulse, step j holds phi's values at the grid n / 2^j.
int32_t refine(const double* input, int32_t count, const double* filter, int16_t taps, double* output) {
  const int32_t out_count = 2 * count + taps - 2;
  std::fill_n(output, out_count, 0.0);
  for (int32_t m = 0; m < count; ++m)
    for (int16_t k = 0; k < taps; ++k) output[2 * m + k] += filter[k] * input[m];
  return out_count;
}

// phi = h * (up h * (up h ...)) and psi = h * (up h * ... (up g)): the coarsest
// step takes the highpass for the wavelet. The steps alternate between work and
// output + 1 so that the last lands in output + 1.
void refine_from(const double* first, const double* lowpass, int16_t taps, int16_t iterations, int32_t points,
                 double* output, double* work) {
  double* current = (iterations - 1) % 2 == 0 ? output + 1 : work;
  std::copy_n(first, taps, current);
  int32_t count = taps;
  for (int16_t j = 1; j < iterations; ++j) {
    double* next = current == work ? output + 1 : work;
    count = refine(current, count, lowpass, taps, next);
    current = next;
  }
  // Value m of the cascade belongs to the end of its step, x = (m + 1) / 2^J: there
  // it converges fastest at the integers, where the functions are steepest.
  output[0] = 0.0;
  std::fill(output + 1 + count, output + points, 0.0);
}

}  // namespace

int32_t cascade_points(int16_t taps, int16_t iterations) {
  return (taps - 1) * (int32_t{1} << iterations) + 1;
}

void cascade(const double* lowpass, const double* highpass, int16_t taps, int16_t iterations, double* scaling,
             double* wavelet, double* work) {
  assert(taps >= 2 && iterations >= 1 && iterations <= cascade_max_iterations);
  const int32_t points = cascade_points(taps, iterations);
  refine_from(lowpass, lowpass, taps, iterations, points, scaling, work);
  refine_from(highpass, lowpass, taps, iterations, points, wavelet, work);
}
