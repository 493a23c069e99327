#pragma once
#include <cstdint>

// Sum of squared differences over the input's energy, first n samples only.
double relative_error(const double* input, const double* output, int16_t n);
