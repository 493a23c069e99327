#pragma once
#include <cstdint>
#include <span>

#include "engine/signal_error.h"

// The ways one level of decomposition or reconstruction can be computed. They all
// give the same numbers to the last bit; the vector ones do several outputs at once.
using AnalysisLevelKernel = void (*)(const double* input, int16_t n, const double* lowpass,
                                     const double* highpass, int16_t filter_length,
                                     double* approximation, double* detail);
using SynthesisLevelKernel = void (*)(const double* approximation, const double* detail,
                                      int16_t n, const double* lowpass, const double* highpass,
                                      int16_t filter_length, double* target);
// The same, adding the error's sums over the first count outputs against the
// reference as relative_error does.
using SynthesisComparedKernel = void (*)(const double* approximation, const double* detail,
                                         int16_t n, const double* lowpass,
                                         const double* highpass, int16_t filter_length,
                                         double* target, const double* reference,
                                         int16_t count, ErrorSums& sums);

struct KernelPath {
  const char* name;
  bool usable;  // this processor has the instructions it was built for
  AnalysisLevelKernel analysis;
  SynthesisLevelKernel synthesis;
  SynthesisComparedKernel synthesis_compared;
};

// Every path built into the program, the portable one first, then by width.
std::span<const KernelPath> kernel_paths();

// The path decompose and reconstruct take: the widest usable one, unless another was
// chosen (tests and benchmarks compare them).
const KernelPath& active_kernel_path();
void choose_kernel_path(const KernelPath& path);
