#pragma once
#include <cstdint>
#include "engine/pyramid.h"

void reconstruct(Pyramid& pyramid, int16_t n, const double* lowpass, const double* highpass,
                 int16_t filter_length, int16_t levels, double* signal);
int16_t synthesis_level(const double* approximation, const double* detail, int16_t n,
                        const double* lowpass, const double* highpass, int16_t filter_length,
                        double* target);
void synthesis_pass(const double* coefficients, int16_t n, const double* filter,
                    int16_t filter_length, int16_t accumulate, double* target);
double synthesis_odd_taps(const double* coefficients, int16_t j, const double* filter,
                          int16_t filter_length);
double synthesis_even_taps(const double* coefficients, int16_t j, const double* filter,
                           int16_t filter_length);
