#pragma once
// An angle as the program's ALPHA and BETA fields take it.
#include <string>

// The text that fits the angle fields and reads back (as the field reads it) nearest
// to `angle`, inside -pi .. pi: the shortest text that gives the angle itself
// when one fits, else as many digits as fit, a leading "0" left out.
std::string angle_text(double angle);

struct NamedWavelet;

// What the lab types for a named wavelet, and the wavelet the program designs
// from those texts as its fields read them.
struct TypedWavelet {
  std::string alpha, beta;
  double wavelet[6];
};
TypedWavelet typed_named_wavelet(const NamedWavelet& named);
