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

#include "engine/decompose.h"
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

// Writes odd[0], even[0], odd[1], even[1], ...
template <int lanes>
inline void store_interleaved(double* p, Lanes<lanes> odd, Lanes<lanes> even) {
  if constexpr (lanes == 2) {
    store<2>(p, __builtin_shufflevector(odd, even, 0, 2));
    store<2>(p + 2, __builtin_shufflevector(odd, even, 1, 3));
  } else if constexpr (lanes == 4) {
    store<4>(p, __builtin_shufflevector(odd, even, 0, 4, 1, 5));
    store<4>(p + 4, __builtin_shufflevector(odd, even, 2, 6, 3, 7));
  } else {
    static_assert(lanes == 8);
    store<8>(p, __builtin_shufflevector(odd, even, 0, 8, 1, 9, 2, 10, 3, 11));
    store<8>(p + 8, __builtin_shufflevector(odd, even, 4, 12, 5, 13, 6, 14, 7, 15));
  }
}

// Outputs per block of the analysis: the even and odd input entries of a block are
// copied apart first, so that every tap reads neighbouring outputs' inputs in one load.
constexpr int analysis_block = 256;

// entries[i] = input[first + 2 i] for i < count, 0.0 where that lies outside
// 0 .. last.
inline void copy_every_other(const double* input, int last, int first, int count,
                             double* entries) {
  int i = 0;
  for (; i < count && first + 2 * i < 0; ++i) entries[i] = 0.0;
  int inside = count;
  if (first + 2 * (count - 1) > last) inside = last < first ? i : (last - first) / 2 + 1;
  for (; i < inside; ++i) entries[i] = input[first + 2 * i];
  for (; i < count; ++i) entries[i] = 0.0;
}

inline bool all_finite(const double* filter, int filter_length) {
  for (int t = 0; t < filter_length; ++t) {
    if (!__builtin_isfinite(filter[t])) return false;
  }
  return true;
}

// Both analysis filters over every output of one level, the input read as 0.0
// outside its n + 5 entries. The portable code leaves the taps that reach out there
// out of the sum instead, and adding them changes nothing: each product is a finite
// coefficient times zero, a zero, and a running sum that starts at +0.0 is never
// -0.0, so adding a zero leaves it exactly as it was. A filter with a coefficient
// that is no finite number, or a level too short for the lanes, takes the portable
// code.
template <int lanes, int filter_length>
void analysis_lanes(const double* input, int16_t n, const double* lowpass,
                    const double* highpass, double* approximation, double* detail) {
  const int outputs = n / 2 + tail_entries;
  if (outputs < lanes || !all_finite(lowpass, filter_length) ||
      !all_finite(highpass, filter_length)) {
    analysis_level_portable(input, n, lowpass, highpass, filter_length, approximation, detail);
    return;
  }
  const int last_input = n + tail_entries - 1;
  // Input entry 2 j - t of output j sits at even[half + k - t / 2] for even t and
  // at odd[half + k - (t + 1) / 2] for odd t, with k = j - j0 in the block.
  constexpr int half = (filter_length + 1) / 2;
  double even[analysis_block + half];
  double odd[analysis_block + half];
  Lanes<lanes> low[filter_length];
  Lanes<lanes> high[filter_length];
  for (int t = 0; t < filter_length; ++t) {
    low[t] = splat<lanes>(lowpass[t]);
    high[t] = splat<lanes>(highpass[t]);
  }
  // A last block or group that does not fill the lanes overlaps the one before it:
  // the outputs done twice come out the same both times.
  for (int j0 = 0; j0 < outputs; j0 += analysis_block) {
    int count = outputs - j0 < analysis_block ? outputs - j0 : analysis_block;
    if (count < lanes) {
      j0 = outputs - lanes;
      count = lanes;
    }
    const int first = 2 * (j0 - half);
    copy_every_other(input, last_input, first, half + count, even);
    copy_every_other(input, last_input, first + 1, half + count - 1, odd);
    for (int group = 0; group < count; group += lanes) {
      const int k = group + lanes <= count ? group : count - lanes;
      Lanes<lanes> a = splat<lanes>(0.0);
      Lanes<lanes> d = splat<lanes>(0.0);
      for (int t = 0; t < filter_length; ++t) {
        const Lanes<lanes> x = t % 2 == 0 ? load<lanes>(even + half + k - t / 2)
                                          : load<lanes>(odd + half + k - (t + 1) / 2);
        a = a + low[t] * x;
        d = d + high[t] * x;
      }
      store<lanes>(approximation + j0 + k, a);
      store<lanes>(detail + j0 + k, d);
    }
  }
}

// Sum of filter[2 t + first] * coefficients[j - t] over the taps of that parity,
// for lanes neighbouring j, in tap order.
template <int lanes, int filter_length, int first>
inline Lanes<lanes> parity_taps(const double* coefficients, int j, const Lanes<lanes>* filter) {
  Lanes<lanes> sum = splat<lanes>(0.0);
  for (int t = 0; 2 * t + first < filter_length; ++t) {
    sum = sum + filter[2 * t + first] * load<lanes>(coefficients + (j - t));
  }
  return sum;
}

// One level of synthesis with both filters in one sweep: each output is the
// highpass sum added to the lowpass sum, as the portable code's second pass adds
// to what its first pass stored.
template <int lanes, int filter_length>
void synthesis_lanes(const double* approximation, const double* detail, int16_t n,
                     const double* lowpass, const double* highpass, double* target) {
  Lanes<lanes> low[filter_length];
  Lanes<lanes> high[filter_length];
  for (int t = 0; t < filter_length; ++t) {
    low[t] = splat<lanes>(lowpass[t]);
    high[t] = splat<lanes>(highpass[t]);
  }
  // Positions j = first .. last - 1 give the outputs 2 (j - first) and the one after;
  // the last position gives one more.
  const int first = filter_length / 2 - 1;
  const int last = n + filter_length - 2;
  if (last - first >= lanes) {
    for (int group = first; group < last; group += lanes) {
      const int j = group + lanes <= last ? group : last - lanes;
      const Lanes<lanes> odd = parity_taps<lanes, filter_length, 1>(detail, j, high) +
                               parity_taps<lanes, filter_length, 1>(approximation, j, low);
      const Lanes<lanes> even = parity_taps<lanes, filter_length, 0>(detail, j + 1, high) +
                                parity_taps<lanes, filter_length, 0>(approximation, j + 1, low);
      store_interleaved<lanes>(target + 2 * (j - first), odd, even);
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

// The two entry points of one width, for the file that builds it with that width's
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
      synthesis_lanes<lanes, taps()>(approximation, detail, n, lowpass, highpass, target);      \
    });                                                                                         \
  }
