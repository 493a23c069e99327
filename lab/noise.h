#pragma once
// Gaussian noise that every platform computes alike: integer mixing for the
// uniform numbers, and from there only + - * / and sqrt, each rounded as IEEE
// arithmetic rounds it, where C libraries' log, sin and cos differ in the last bit.
#include <cstdint>

// ln x for a finite x > 0, from + - * / alone.
double exact_arithmetic_log(double x);

// The sample with index n of the standard normal sequence `seed` names: the same
// value whatever order the samples are asked in.
double gaussian_noise(int64_t seed, int64_t n);
