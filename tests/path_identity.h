#pragma once
#include <cstdint>
#include <string>

#include "engine/kernel_paths.h"
#include "engine/wavelet.h"

// One side's filters, as derive_filters gives them.
struct FilterPair {
  double lowpass[6];
  double highpass[6];
  int16_t filter_length;
};

FilterPair filter_pair(double alpha, double beta, FilterUse use);

// One level of analysis of the n + 5 input entries and one of synthesis from n
// coefficients of each band (the input's first n + 5 entries as the approximation,
// the same reversed as the detail), on the given path and on the portable one. Every
// array has exactly the entries the program gives it, so a sanitizer sees any stray
// read or write. Describes the first entry whose bits differ (any two NaNs count as
// the same); empty when none does.
std::string level_difference(const KernelPath& path, const double* input, int16_t n,
                             const FilterPair& analysis, const FilterPair& synthesis);

// Decomposition, the copy of E, reconstruction and the error, as the program runs
// them, on both paths; the error taken along the reconstruction must also equal
// relative_error of the output ("vector" then names the latter). n >> levels must be
// at least 1.
std::string transform_difference(const KernelPath& path, const double* input, int16_t n,
                                 int16_t levels, const FilterPair& analysis,
                                 const FilterPair& synthesis);

// Both of the above for every usable vector path, the portable results computed
// once: the first difference, after the name of the path that gave it; empty when
// none differs. The transform is left out where n >> levels is 0.
std::string vector_paths_difference(const double* input, int16_t n, int16_t levels,
                                    const FilterPair& analysis, const FilterPair& synthesis);
