#pragma once
#include <cstdint>
#include "engine/pyramid.h"
#include "engine/signal_error.h"

// Rebuilds the finer approximations and the signal from the details and the
// coarsest approximation, under the same preconditions as decompose. The signal
// must hold n + 5 entries; with n not a multiple of 2^levels its last samples are
// left as they were.
void reconstruct(Pyramid& pyramid, int16_t n, const double* lowpass, const double* highpass,
                 int16_t filter_length, int16_t levels, double* signal);
// reconstruct, then relative_error(reference, signal, n), returned; the error's sums
// are taken as the last level's outputs come.
double reconstruct_compared(Pyramid& pyramid, int16_t n, const double* lowpass,
                            const double* highpass, int16_t filter_length, int16_t levels,
                            double* signal, const double* reference);
int16_t synthesis_level(const double* approximation, const double* detail, int16_t n,
                        const double* lowpass, const double* highpass, int16_t filter_length,
                        double* target);
// One level with the portable code, the lowpass pass stored, the highpass added.
void synthesis_level_portable(const double* approximation, const double* detail, int16_t n,
                              const double* lowpass, const double* highpass,
                              int16_t filter_length, double* target);
// synthesis_level_portable, then the error's sums over the first count outputs.
void synthesis_compared_portable(const double* approximation, const double* detail, int16_t n,
                                 const double* lowpass, const double* highpass,
                                 int16_t filter_length, double* target,
                                 const double* reference, int16_t count, ErrorSums& sums);
// The lowpass pass stores its outputs, the highpass pass adds its own to them.
enum class PassOutput : int8_t { store, accumulate };
void synthesis_pass(const double* coefficients, int16_t n, const double* filter,
                    int16_t filter_length, PassOutput output, double* target);
double synthesis_odd_taps(const double* coefficients, int16_t j, const double* filter,
                          int16_t filter_length);
double synthesis_even_taps(const double* coefficients, int16_t j, const double* filter,
                           int16_t filter_length);
