#pragma once
#include <cstdint>
#include "engine/pyramid.h"

void decompose(const double* signal, int16_t n, const double* lowpass, const double* highpass,
               int16_t filter_length, int16_t levels, Pyramid& pyramid);
int16_t analysis_level(const double* input, int16_t n, const double* lowpass,
                       const double* highpass, int16_t filter_length, double* approximation,
                       double* detail);
void analysis_pass(const double* input, int16_t n, const double* filter, int16_t filter_length,
                   double* output);
double analysis_dot(const double* input, int16_t p, const double* filter, int16_t d, int16_t c);
