#pragma once
#include <cstdint>
#include "engine/pyramid.h"

// Fills every entry of every level of the pyramid, which must be allocated for n
// and levels with n >= 2^levels. The signal holds n + 5 entries (317 for the
// program's 312 samples); the five behind the samples are part of the input.
void decompose(const double* signal, int16_t n, const double* lowpass, const double* highpass,
               int16_t filter_length, int16_t levels, Pyramid& pyramid);
int16_t analysis_level(const double* input, int16_t n, const double* lowpass,
                       const double* highpass, int16_t filter_length, double* approximation,
                       double* detail);
// One level with the portable code, two filters one after the other.
void analysis_level_portable(const double* input, int16_t n, const double* lowpass,
                             const double* highpass, int16_t filter_length,
                             double* approximation, double* detail);
void analysis_pass(const double* input, int16_t n, const double* filter, int16_t filter_length,
                   double* output);
double analysis_dot(const double* input, int16_t p, const double* filter, int16_t d, int16_t c);
