/*
 * Runs one input through two kernel paths and describes the first double that differs, with
 * kernel_paths()[0] as the portable reference. run_level calls a path's analysis and synthesis
 * directly, while run_transform makes the path the active one and goes through the whole
 * decomposition and reconstruction. Each run fills a result struct, and the two structs are then
 * compared part by part in a fixed order. An empty string means that no difference was found.
 */
#include "path_identity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/decompose.h"
#include "engine/limits.h"
#include "engine/pyramid.h"
#include "engine/reconstruct.h"
#include "engine/signal_error.h"
#include "engine/wavelet.h"

namespace {

// Puts the given path in charge while it lives.
class PathInCharge {
 public:
  // The former path is read in the initializer, before the body switches; the other way round, the
  // destructor would put back the path under test.
  explicit PathInCharge(const KernelPath& path) : before_(active_kernel_path()) {
    choose_kernel_path(path);
  }
  ~PathInCharge() { choose_kernel_path(before_); }
  // A copy would restore the former path a second time, perhaps after another one had been chosen.
  PathInCharge(const PathInCharge&) = delete;
  PathInCharge& operator=(const PathInCharge&) = delete;

 private:
  // A reference, so the former path's object must outlive this one.
  const KernelPath& before_;
};

// The bits of x (the WebAssembly toolchain's library has no std::bit_cast).
uint64_t bits_of(double x) {
  uint64_t u = 0;
  // Copying the bytes is a defined way to get at the bits; reading them through a cast pointer
  // would break the aliasing rules.
  std::memcpy(&u, &x, sizeof u);
  return u;
}

// Seventeen digits tell any two finite doubles apart, and the hex adds what digits hide, such as a
// NaN's payload: 1.0 gives "1 (0x3ff0000000000000)". The longest number takes 24 characters and
// the rest 21, so 64 are enough.
std::string bits(double x) {
  unsigned long long u = 0;
  std::memcpy(&u, &x, sizeof u);
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%016llx)", x, u);
  return text;
}

// Bits must match, except between two NaNs: which operand's payload an addition of
// two NaNs keeps is up to the processor and the compiler's operand order, on the
// portable path as much as on the vector ones, and no one sees it.
// The name is put together only for a difference: this runs for every level of
// every fuzz input.
std::string first_difference(const char* what, const double* expected, const double* actual,
                             size_t count, int level = -1) {
  for (size_t j = 0; j < count; ++j) {
    // Stricter than ==: 0.0 and -0.0 count as different here.
    if (bits_of(expected[j]) == bits_of(actual[j])) continue;
    if (!(std::isnan(expected[j]) && std::isnan(actual[j]))) {
      // A negative level leaves the level out of the text; level 2 and entry 7 of the detail read
      // "detail of level 2[7]".
      const std::string of_level = level < 0 ? "" : " of level " + std::to_string(level);
      return std::string(what) + of_level + "[" + std::to_string(j) + "]: portable " +
             bits(expected[j]) + ", vector " + bits(actual[j]);
    }
  }
  return {};
}

// The vectors start as zeros, so an entry that only one path writes shows up as a difference
// unless it writes a zero. For n = 7 each band has 3 entries and the target 14, plus the tail.
struct LevelResult {
  explicit LevelResult(int16_t n)
      : approximation(static_cast<size_t>(n / 2 + tail_entries)),
        detail(static_cast<size_t>(n / 2 + tail_entries)),
        target(static_cast<size_t>(2 * n + tail_entries)) {}
  std::vector<double> approximation, detail, target;
};

LevelResult run_level(const KernelPath& path, const double* input, int16_t n,
                      const FilterPair& analysis, const FilterPair& synthesis) {
  const size_t size = static_cast<size_t>(n + tail_entries);
  const std::vector<double> entries(input, input + size);
  // The tail is reversed along with the rest, so the detail's entry 0 is the input's entry n +
  // tail_entries - 1.
  const std::vector<double> reversed(entries.rbegin(), entries.rend());
  LevelResult result(n);
  path.analysis(entries.data(), n, analysis.lowpass, analysis.highpass, analysis.filter_length,
                result.approximation.data(), result.detail.data());
  // Synthesis starts from the input and not from the bands just computed, so an error in analysis
  // cannot carry over into the target.
  path.synthesis(entries.data(), reversed.data(), n, synthesis.lowpass, synthesis.highpass,
                 synthesis.filter_length, result.target.data());
  return result;
}

struct TransformResult {
  TransformResult(int16_t size_n, int16_t depth)
      : n(size_n), levels(depth), coefficients(pyramid_alloc(n, levels)),
        edited(pyramid_alloc(n, levels)), output(static_cast<size_t>(n + tail_entries)) {}

  // Declared ahead of the pyramids and the output because members are initialized in this order
  // and those are sized from n and levels.
  int16_t n, levels;
  Pyramid coefficients, edited;
  std::vector<double> output;
  double error = 0.0;        // taken along the reconstruction
  double error_after = 0.0;  // of the finished output

  // As new, for the next path: nothing a path leaves behind can stand in for what
  // another fails to write.
  void clear() {
    pyramid_zero(coefficients);
    pyramid_zero(edited);
    std::fill(output.begin(), output.end(), 0.0);
    error = error_after = 0.0;
  }
};

void run_transform(const KernelPath& path, const double* input, const FilterPair& analysis,
                   const FilterPair& synthesis, TransformResult& result) {
  // Has to come first: decompose and the calls after it are given no path, so the choice reaches
  // them only through the active one. It lasts until the function returns.
  const PathInCharge in_charge(path);
  const std::vector<double> entries(input, input + result.n + tail_entries);
  decompose(entries.data(), result.n, analysis.lowpass, analysis.highpass,
            analysis.filter_length, result.levels, result.coefficients);
  // Reconstruction works on the copy, which leaves the decomposition's own coefficients in place
  // to be compared later.
  pyramid_copy(result.edited, result.coefficients);
  result.error = reconstruct_compared(result.edited, result.n, synthesis.lowpass,
                                      synthesis.highpass, synthesis.filter_length,
                                      result.levels, result.output.data(), entries.data());
  result.error_after = relative_error(entries.data(), result.output.data(), result.n);
}

}  // namespace

// The filters can be shorter than the six places they are stored in, so filter_length has to
// travel with them to each kernel.
FilterPair filter_pair(double alpha, double beta, FilterUse use) {
  double wavelet[6];
  design_wavelet(alpha, beta, wavelet);
  FilterPair pair;
  pair.filter_length = derive_filters(wavelet, pair.lowpass, pair.highpass, use);
  return pair;
}

namespace {

// A later array is looked at only when the earlier ones agree, so the text names analysis before
// synthesis.
std::string level_results_difference(const LevelResult& expected, const LevelResult& actual) {
  std::string difference = first_difference("approximation", expected.approximation.data(),
                                            actual.approximation.data(),
                                            expected.approximation.size());
  if (difference.empty()) {
    difference = first_difference("detail", expected.detail.data(), actual.detail.data(),
                                  expected.detail.size());
  }
  if (difference.empty()) {
    difference = first_difference("synthesis", expected.target.data(), actual.target.data(),
                                  expected.target.size());
  }
  return difference;
}

std::string transform_results_difference(const TransformResult& expected,
                                        const TransformResult& actual) {
  const int16_t n = expected.n;
  const int16_t levels = expected.levels;
  // Levels go upwards from 0 because each level of the decomposition feeds the next: a difference
  // is reported where it first arises, not where it has spread to.
  for (int16_t i = 0; i < levels; ++i) {
    const size_t size = static_cast<size_t>(level_count(n, i) + tail_entries);
    std::string difference =
        first_difference("approximation", expected.coefficients.bands[i].approximation,
                         actual.coefficients.bands[i].approximation, size, i);
    if (difference.empty()) {
      difference = first_difference("detail", expected.coefficients.bands[i].detail,
                                    actual.coefficients.bands[i].detail, size, i);
    }
    if (difference.empty()) {
      difference = first_difference("rebuilt approximation", expected.edited.bands[i].approximation,
                                    actual.edited.bands[i].approximation, size, i);
    }
    if (!difference.empty()) return difference;
  }
  std::string difference = first_difference("output", expected.output.data(),
                                            actual.output.data(), expected.output.size());
  // A single number is passed as an array of one entry, so the message calls it "error[0]".
  if (difference.empty()) difference = first_difference("error", &expected.error, &actual.error, 1);
  if (difference.empty()) {
    // Both numbers come from the path under test. Its running error has just matched the portable
    // one, so the text's "portable" still holds for the first of them.
    difference = first_difference("error along the reconstruction", &actual.error, &actual.error_after, 1);
  }
  return difference;
}

}  // namespace

std::string level_difference(const KernelPath& path, const double* input, int16_t n,
                             const FilterPair& analysis, const FilterPair& synthesis) {
  return level_results_difference(run_level(kernel_paths()[0], input, n, analysis, synthesis),
                                  run_level(path, input, n, analysis, synthesis));
}

// The path must be one this machine can run, since path.usable is not looked at here. Both results
// are made afresh, so neither needs clearing.
std::string transform_difference(const KernelPath& path, const double* input, int16_t n,
                                 int16_t levels, const FilterPair& analysis,
                                 const FilterPair& synthesis) {
  TransformResult expected(n, levels);
  TransformResult actual(n, levels);
  run_transform(kernel_paths()[0], input, analysis, synthesis, expected);
  run_transform(path, input, analysis, synthesis, actual);
  return transform_results_difference(expected, actual);
}

std::string vector_paths_difference(const double* input, int16_t n, int16_t levels,
                                    const FilterPair& analysis, const FilterPair& synthesis) {
  const LevelResult expected_level = run_level(kernel_paths()[0], input, n, analysis, synthesis);
  // With n = 8, three levels leave 8 >> 3 = 1 and the transform runs; four leave 0 and only the
  // single level is compared.
  const bool transformed = (n >> levels) >= 1;
  TransformResult expected(n, levels);
  TransformResult actual(n, levels);
  if (transformed) run_transform(kernel_paths()[0], input, analysis, synthesis, expected);
  // Entry 0 is the reference itself, so the loop begins after it.
  for (const KernelPath& path : kernel_paths().subspan(1)) {
    // An unusable path is passed over without a word, so an empty result says nothing about it.
    if (!path.usable) continue;
    std::string difference =
        level_results_difference(expected_level, run_level(path, input, n, analysis, synthesis));
    if (difference.empty() && transformed) {
      // The same result object serves path after path, so it is reset before each run.
      actual.clear();
      run_transform(path, input, analysis, synthesis, actual);
      difference = transform_results_difference(expected, actual);
    }
    if (!difference.empty()) return std::string(path.name) + ": " + difference;
  }
  return {};
}
