#pragma once
// Wavelets a course names, as the six coefficients a..f of the two-angle family,
// and the angles that design them.
#include <span>
#include <string_view>

struct NamedWavelet {
  std::string_view name;       // as the lab's commands take it
  std::string_view also_known;  // the usual name elsewhere
  double wavelet[6];           // a..f, summing to 2, placed where design_wavelet puts them
};

std::span<const NamedWavelet> named_wavelets();
// The wavelet of that name (either name), or nullptr.
const NamedWavelet* find_named_wavelet(std::string_view name);

struct WaveletAngles {
  double alpha, beta;
};

// The angles, each within -pi .. pi, from which design_wavelet gives `wavelet`,
// which must belong to the two-angle family.
WaveletAngles angles_for_wavelet(const double wavelet[6]);
