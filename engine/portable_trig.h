#pragma once
// Sine and cosine taken in long double and rounded to double once. C libraries
// differ in the last bit of a double's sine (the page's from Debian's); through
// the wider type the window and the page nearly always get the same double, and
// for every sample of the start signal and the angle 0 they do.
#include <cmath>

inline double portable_sin(double x) { return static_cast<double>(std::sin(static_cast<long double>(x))); }
inline double portable_cos(double x) { return static_cast<double>(std::cos(static_cast<long double>(x))); }
