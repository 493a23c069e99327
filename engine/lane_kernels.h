#pragma once
// The per-level sums computed for several neighbouring outputs at once. Each output
// still starts from 0.0 and adds its products in tap order, each product and each
// sum rounded to double on its own, so every lane holds exactly what the portable
// code computes. Included only by the files that build one width each, with that
// width's target flags: everything here has internal linkage, so no copy compiled
// for a wider processor can stand in for another.
//
// The width is a template argument over the compiler's vector extensions, so the
// same source serves SSE2, AVX2, AVX-512 and WebAssembly SIMD.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/decompose.h"
#include "engine/error_sums.h"
#include "engine/limits.h"
#include "engine/tap_sums.h"

namespace {

template <int lanes>
struct LaneVector {
  typedef double type __attribute__((vector_size(lanes * sizeof(double))));
  // Aligned to one double only, so loads and stores may start at any entry, and
  // allowed to alias the doubles it is read from.
  typedef double unaligned
      __attribute__((vector_size(lanes * sizeof(double)), aligned(sizeof(double)), may_alias));
};

template <int lanes>
using Lanes = typename LaneVector<lanes>::type;

template <int lanes>
inline Lanes<lanes> load(const double* p) {
  return *reinterpret_cast<const typename LaneVector<lanes>::unaligned*>(p);
}

template <int lanes>
inline void store(double* p, Lanes<lanes> v) {
  *reinterpret_cast<typename LaneVector<lanes>::unaligned*>(p) = v;
}

// x in every lane: subtracting +0.0 leaves every double as it is, -0.0 included, and
// lets the compiler broadcast.
template <int lanes>
inline Lanes<lanes> splat(double x) {
  return x - Lanes<lanes>{};
}

// odd[0], even[0], odd[1], even[1], ... as two vectors: half 0 is the first.
template <int lanes, int half>
inline Lanes<lanes> interleaved(Lanes<lanes> odd, Lanes<lanes> even) {
  constexpr int k = half * lanes / 2;
  if constexpr (lanes == 2) {
    return __builtin_shufflevector(odd, even, k, k + 2);
  } else if constexpr (lanes == 4) {
    return __builtin_shufflevector(odd, even, k, k + 4, k + 1, k + 5);
  } else {
    static_assert(lanes == 8);
    return __builtin_shufflevector(odd, even, k, k + 8, k + 1, k + 9, k + 2, k + 10, k + 3,
                                   k + 11);
  }
}

// Half 0 or half 1 of a vector.
template <int lanes, int half>
inline Lanes<lanes / 2> half_of(Lanes<lanes> v) {
  constexpr int k = half * lanes / 2;
  if constexpr (lanes == 4) {
    return __builtin_shufflevector(v, v, k, k + 1);
  } else {
    static_assert(lanes == 8);
    return __builtin_shufflevector(v, v, k, k + 1, k + 2, k + 3);
  }
}

// The entries of two neighbouring vectors at even (or odd) places, in order: one
// tap's inputs for neighbouring outputs, read straight from the input.
template <int lanes, int parity>
inline Lanes<lanes> every_other(const double* p) {
  const Lanes<lanes> a = load<lanes>(p);
  const Lanes<lanes> b = load<lanes>(p + lanes);
  if constexpr (lanes == 2) {
    return __builtin_shufflevector(a, b, parity, 2 + parity);
  } else if constexpr (lanes == 4) {
    return __builtin_shufflevector(a, b, parity, 2 + parity, 4 + parity, 6 + parity);
  } else {
    static_assert(lanes == 8);
    return __builtin_shufflevector(a, b, parity, 2 + parity, 4 + parity, 6 + parity, 8 + parity,
                                   10 + parity, 12 + parity, 14 + parity);
  }
}

// Tap t's inputs for outputs j0 .. j0 + lanes - 1, x pointing at input entry 2 j0:
// the entries 2 j - t, which lie at even or odd places of the two vectors from
// 2 j0 - t rounded down to even.
template <int lanes, int t>
inline Lanes<lanes> tap_inputs(const double* x) {
  return t % 2 == 0 ? every_other<lanes, 0>(x - t) : every_other<lanes, 1>(x - t - 1);
}

// A filter's taps, each in every lane: held in registers for the whole level ...
template <int lanes, int filter_length>
struct HeldTaps {
  explicit HeldTaps(const double* filter) {
    for (int t = 0; t < filter_length; ++t) taps[t] = splat<lanes>(filter[t]);
  }
  Lanes<lanes> operator[](int t) const { return taps[t]; }
  Lanes<lanes> taps[filter_length];
};

// ... or read from the filter where each is used, one load that fills the lanes.
template <int lanes>
struct ReadTaps {
  explicit ReadTaps(const double* filter) : taps(filter) {}
  Lanes<lanes> operator[](int t) const { return splat<lanes>(taps[t]); }
  const double* taps;
};

// The lowpass taps of a loop with vectors of its own to keep from pass to pass:
// the analysis keeps tap inputs from group to group, the last level of
// reconstruction the error's sums. Such a loop holds the highpass taps. A
// WebAssembly engine keeps a function's vectors in the processor's registers (V8
// in fifteen of x86-64's sixteen) and takes no vector operand from memory: with
// both filters' twelve taps held as well, it spills the loop's own vectors to the
// stack and loads them back on every pass, for the error's sums a store and a load
// more on every link of the chain of additions that bounds that level; with both
// filters read, every read is an instruction more. Native compilers hold both and
// read them from the stack as operands where registers run short.
#if defined(__wasm_simd128__)
template <int lanes, int filter_length>
using CrowdedLowpassTaps = ReadTaps<lanes>;
#else
template <int lanes, int filter_length>
using CrowdedLowpassTaps = HeldTaps<lanes, filter_length>;
#endif

// Both analysis filters over one group's tap inputs.
template <int lanes, int filter_length, typename LowTaps, typename HighTaps>
inline void filter_group(const Lanes<lanes>* v, const LowTaps& low, const HighTaps& high,
                         double* approximation, double* detail) {
  Lanes<lanes> a = splat<lanes>(0.0);
  Lanes<lanes> d = splat<lanes>(0.0);
  for (int t = 0; t < filter_length; ++t) {
    a = a + low[t] * v[t];
    d = d + high[t] * v[t];
  }
  store<lanes>(approximation, a);
  store<lanes>(detail, d);
}

// Outputs j0 .. j0 + lanes - 1 of both analysis filters, x pointing at input entry 2 j0.
template <int lanes, int filter_length, typename LowTaps, typename HighTaps>
inline void analysis_group(const double* x, const LowTaps& low, const HighTaps& high,
                           double* approximation, double* detail) {
  Lanes<lanes> v[filter_length];
  [&]<int... t>(std::integer_sequence<int, t...>) {
    ((v[t] = tap_inputs<lanes, t>(x)), ...);
  }(std::make_integer_sequence<int, filter_length>{});
  filter_group<lanes, filter_length>(v, low, high, approximation, detail);
}

// The groups from output `from` up to `end`, two lanes each: a group's inputs start
// four entries after the last group's, so its taps 4 and 5 are that group's taps 0
// and 1, kept instead of loaded and shuffled again. Returns where the whole groups
// end.
template <int filter_length, typename LowTaps, typename HighTaps>
int analysis_groups_kept(const double* input, int from, int end, const LowTaps& low,
                         const HighTaps& high, double* approximation, double* detail) {
  static_assert(filter_length > 4);
  Lanes<2> v[filter_length];
  v[0] = tap_inputs<2, 4>(input + 2 * from);
  if constexpr (filter_length > 5) v[1] = tap_inputs<2, 5>(input + 2 * from);
  int group = from;
  for (; group + 2 <= end; group += 2) {
    const double* x = input + 2 * group;
    v[4] = v[0];
    if constexpr (filter_length > 5) v[5] = v[1];
    v[0] = tap_inputs<2, 0>(x);
    v[1] = tap_inputs<2, 1>(x);
    v[2] = tap_inputs<2, 2>(x);
    v[3] = tap_inputs<2, 3>(x);
    filter_group<2, filter_length>(v, low, high, approximation + group, detail + group);
  }
  return group;
}

// filter[first + t] * input[p - t] for t = 0 .. taps - 1, the count a constant so that
// the sums at the ends unroll without a branch.
template <int first, int taps>
inline double fixed_tap_sum(const double* input, int p, const double* filter) {
  double sum = 0.0;
  for (int t = 0; t < taps; ++t) sum = sum + filter[first + t] * input[p - t];
  return sum;
}

// The outputs j < filter_length / 2, whose taps reach before the first entry: the
// portable code sums taps 0 .. 2 j of them.
template <int filter_length>
inline void analysis_left_end(const double* input, const double* lowpass,
                              const double* highpass, double* approximation, double* detail) {
  [&]<int... j>(std::integer_sequence<int, j...>) {
    [[maybe_unused]] constexpr auto taps = [](int k) {
      return 2 * k + 1 < filter_length ? 2 * k + 1 : filter_length;
    };
    ((approximation[j] = fixed_tap_sum<0, taps(j)>(input, 2 * j, lowpass),
      detail[j] = fixed_tap_sum<0, taps(j)>(input, 2 * j, highpass)),
     ...);
  }(std::make_integer_sequence<int, filter_length / 2>{});
}

// The outputs from (last_input + 1) / 2 on, whose taps reach past the last entry:
// output i of them skips the first 2 i + parity taps, as the portable code does, with
// parity that of the last entry's index. The tail makes them 3 for an even last
// entry and 2 for an odd one.
template <int filter_length, int parity>
inline void analysis_right_end(const double* input, int last_input, const double* lowpass,
                               const double* highpass, double* approximation, double* detail) {
  [&]<int... i>(std::integer_sequence<int, i...>) {
    constexpr auto skipped = [](int k) { return 2 * k + parity; };
    constexpr auto taps = [](int k) {
      return filter_length > 2 * k + parity ? filter_length - 2 * k - parity : 0;
    };
    ((approximation[i] = fixed_tap_sum<skipped(i), taps(i)>(input, last_input, lowpass),
      detail[i] = fixed_tap_sum<skipped(i), taps(i)>(input, last_input, highpass)),
     ...);
  }(std::make_integer_sequence<int, (tail_entries + 1 - parity) / 2>{});
}

// Both analysis filters over every output of one level. The groups of lanes cover
// the outputs whose inputs all lie inside the n + 5 entries; the few at either end,
// whose taps reach past them, are summed one by one over the taps that reach in, as
// the portable code does. A level too short for one group takes the portable code.
template <int lanes, int filter_length>
void analysis_lanes(const double* input, int16_t n, const double* lowpass,
                    const double* highpass, double* approximation, double* detail) {
  const int last_input = n + tail_entries - 1;
  // A group from output j0 reads the entries 2 j0 - 2 reach .. 2 j0 + 2 lanes - 1.
  constexpr int reach = filter_length / 2;
  const int inner_end = (last_input + 1) / 2;
  if (inner_end - reach < lanes) {
    analysis_level_portable(input, n, lowpass, highpass, filter_length, approximation, detail);
    return;
  }
  const CrowdedLowpassTaps<lanes, filter_length> low(lowpass);
  const HeldTaps<lanes, filter_length> high(highpass);
  // The first outputs go first: the next level reads them first.
  analysis_left_end<filter_length>(input, lowpass, highpass, approximation, detail);
  // A last group that does not fill the lanes overlaps the one before it: the
  // outputs done twice come out the same both times.
  int group = reach;
  if constexpr (lanes == 2 && filter_length > 4) {
    group = analysis_groups_kept<filter_length>(input, group, inner_end, low, high,
                                                approximation, detail);
  }
  for (; group < inner_end; group += lanes) {
    const int j0 = group + lanes <= inner_end ? group : inner_end - lanes;
    analysis_group<lanes, filter_length>(input + 2 * j0, low, high, approximation + j0,
                                         detail + j0);
  }
  if (last_input % 2 == 0) {
    analysis_right_end<filter_length, 0>(input, last_input, lowpass, highpass,
                                         approximation + inner_end, detail + inner_end);
  } else {
    analysis_right_end<filter_length, 1>(input, last_input, lowpass, highpass,
                                         approximation + inner_end, detail + inner_end);
  }
}

// Sum of filter[2 t + first] * coefficients[j - t] over the taps of that parity,
// for lanes neighbouring j, in tap order.
template <int lanes, int filter_length, int first, typename Taps>
inline Lanes<lanes> parity_taps(const double* coefficients, int j, const Taps& filter) {
  Lanes<lanes> sum = splat<lanes>(0.0);
  for (int t = 0; 2 * t + first < filter_length; ++t) {
    sum = sum + filter[2 * t + first] * load<lanes>(coefficients + (j - t));
  }
  return sum;
}

// The outputs of synthesis for lanes positions from j, the odd ones (from j) and the
// even ones (from j + 1): the highpass sum added to the lowpass sum, as the portable
// code's second pass adds to what its first pass stored.
template <int lanes, int filter_length, typename LowTaps, typename HighTaps>
inline void synthesis_group(const double* approximation, const double* detail, int j,
                            const LowTaps& low, const HighTaps& high, Lanes<lanes>& odd,
                            Lanes<lanes>& even) {
  odd = parity_taps<lanes, filter_length, 1>(detail, j, high) +
        parity_taps<lanes, filter_length, 1>(approximation, j, low);
  even = parity_taps<lanes, filter_length, 0>(detail, j + 1, high) +
         parity_taps<lanes, filter_length, 0>(approximation, j + 1, low);
}

// The error's sums taken along the last level's outputs while they are fresh: the
// sums are latency bound, so the synthesis runs in their shadow.
struct Comparison {
  const double* reference;
  int count;  // samples compared, the first ones of the output
  ErrorSums* sums;
};

// The error's two sums side by side, the squared differences and the input's
// squares: one addition per sample adds to both, each in its own lane, in sample
// order, as add_error_terms does (an addition gives the same whichever operand is
// first).
template <int lanes>
inline Lanes<2> add_error_lanes(Lanes<2> sums, const double* reference, Lanes<lanes> output) {
  const Lanes<lanes> in = load<lanes>(reference);
  const Lanes<lanes> difference = in - output;
  const Lanes<lanes> difference_squares = difference * difference;
  const Lanes<lanes> input_squares = in * in;
  if constexpr (lanes == 2) {
    sums = sums + __builtin_shufflevector(difference_squares, input_squares, 0, 2);
    return sums + __builtin_shufflevector(difference_squares, input_squares, 1, 3);
  } else {
    static_assert(lanes == 4);
    // {sample 0, sample 2} and {sample 1, sample 3}, each as its two squares.
    const Lanes<4> even = __builtin_shufflevector(difference_squares, input_squares, 0, 4, 2, 6);
    const Lanes<4> odd = __builtin_shufflevector(difference_squares, input_squares, 1, 5, 3, 7);
    sums = sums + half_of<4, 0>(even);
    sums = sums + half_of<4, 0>(odd);
    sums = sums + half_of<4, 1>(even);
    return sums + half_of<4, 1>(odd);
  }
}

// One level of synthesis with both filters in one sweep: each output is the
// highpass sum added to the lowpass sum, as the portable code's second pass adds
// to what its first pass stored. With a comparison, the error's sums are added over
// each group's outputs once they are final, in sample order.
template <int lanes, int filter_length, bool compared>
void synthesis_lanes(const double* approximation, const double* detail, int16_t n,
                     const double* lowpass, const double* highpass, double* target,
                     const Comparison& comparison) {
  // Positions j = first .. last - 1 give the outputs 2 (j - first) and the one after;
  // the last position gives one more.
  const int first = filter_length / 2 - 1;
  const int last = n + filter_length - 2;
  int group = first;
  // While the outputs are fresh and all compared, their error terms are added from
  // the registers; the rest after the level, from the target.
  Lanes<2> paired_sums = {};
  if constexpr (compared) {
    const CrowdedLowpassTaps<lanes, filter_length> low(lowpass);
    const HeldTaps<lanes, filter_length> high(highpass);
    paired_sums = Lanes<2>{comparison.sums->difference, comparison.sums->input};
    for (; group + lanes <= last && 2 * (group - first + lanes) <= comparison.count;
         group += lanes) {
      Lanes<lanes> odd, even;
      synthesis_group<lanes, filter_length>(approximation, detail, group, low, high, odd, even);
      const int r = 2 * (group - first);
      const Lanes<lanes> first_half = interleaved<lanes, 0>(odd, even);
      const Lanes<lanes> second_half = interleaved<lanes, 1>(odd, even);
      store<lanes>(target + r, first_half);
      store<lanes>(target + r + lanes, second_half);
      paired_sums = add_error_lanes<lanes>(paired_sums, comparison.reference + r, first_half);
      paired_sums =
          add_error_lanes<lanes>(paired_sums, comparison.reference + r + lanes, second_half);
    }
  }
  const int done = 2 * (group - first);
  if (last - first >= lanes) {
    const HeldTaps<lanes, filter_length> low(lowpass);
    const HeldTaps<lanes, filter_length> high(highpass);
    for (; group < last; group += lanes) {
      const int j = group + lanes <= last ? group : last - lanes;
      Lanes<lanes> odd, even;
      synthesis_group<lanes, filter_length>(approximation, detail, j, low, high, odd, even);
      store<lanes>(target + 2 * (j - first), interleaved<lanes, 0>(odd, even));
      store<lanes>(target + 2 * (j - first) + lanes, interleaved<lanes, 1>(odd, even));
    }
  } else {
    for (int j = first; j < last; ++j) {
      const int r = 2 * (j - first);
      target[r] = parity_tap_sum(detail, j, highpass, filter_length, 1) +
                  parity_tap_sum(approximation, j, lowpass, filter_length, 1);
      target[r + 1] = parity_tap_sum(detail, j + 1, highpass, filter_length, 0) +
                      parity_tap_sum(approximation, j + 1, lowpass, filter_length, 0);
    }
  }
  target[2 * (last - first)] = parity_tap_sum(detail, last, highpass, filter_length, 1) +
                               parity_tap_sum(approximation, last, lowpass, filter_length, 1);
  if constexpr (compared) {
    ErrorSums sums{paired_sums[0], paired_sums[1]};
    add_error_terms(comparison.reference, target, done, comparison.count, sums);
    *comparison.sums = sums;
  }
}

// The tap count as a constant, so that the short sums unroll.
template <typename Body>
void with_taps(int16_t filter_length, Body body) {
  switch (filter_length) {
    case 1: return body(std::integral_constant<int, 1>{});
    case 2: return body(std::integral_constant<int, 2>{});
    case 3: return body(std::integral_constant<int, 3>{});
    case 4: return body(std::integral_constant<int, 4>{});
    case 5: return body(std::integral_constant<int, 5>{});
    default: return body(std::integral_constant<int, 6>{});
  }
}

}  // namespace

// The entry points of one width, for the file that builds it with that width's
// target flags.
#define WAVEDEMO_LANE_KERNELS(suffix, lanes)                                                     \
  void analysis_level_##suffix(const double* input, int16_t n, const double* lowpass,           \
                               const double* highpass, int16_t filter_length,                  \
                               double* approximation, double* detail) {                        \
    with_taps(filter_length, [&](auto taps) {                                                   \
      analysis_lanes<lanes, taps()>(input, n, lowpass, highpass, approximation, detail);        \
    });                                                                                         \
  }                                                                                             \
  void synthesis_level_##suffix(const double* approximation, const double* detail, int16_t n,  \
                                const double* lowpass, const double* highpass,                 \
                                int16_t filter_length, double* target) {                       \
    with_taps(filter_length, [&](auto taps) {                                                   \
      synthesis_lanes<lanes, taps(), false>(approximation, detail, n, lowpass, highpass,        \
                                            target, {});                                        \
    });                                                                                         \
  }

// The last level with the error taken along it, for widths up to four lanes: while
// instructions on 512-bit vectors are in flight, the processors that have them add
// scalars with a longer latency, and the error's sums are a chain of additions.
#define WAVEDEMO_COMPARED_KERNEL(suffix, lanes)                                                  \
  static_assert(lanes <= 4);                                                                    \
  void synthesis_compared_##suffix(const double* approximation, const double* detail,          \
                                   int16_t n, const double* lowpass, const double* highpass,   \
                                   int16_t filter_length, double* target,                      \
                                   const double* reference, int16_t count, ErrorSums& sums) {  \
    with_taps(filter_length, [&](auto taps) {                                                   \
      synthesis_lanes<lanes, taps(), true>(approximation, detail, n, lowpass, highpass, target, \
                                           {reference, count, &sums});                          \
    });                                                                                         \
  }
