/*
 * Keeps one table of the kernel sets built into the program and a pointer to the one in use. The
 * table is filled on the first call to any of the functions below, when the processor is asked
 * what it supports and the last usable entry becomes active. analysis_level then calls through
 * that pointer, so changing it with choose_kernel_path redirects later levels.
 */
#include "engine/kernel_paths.h"

#include <cassert>

#include "engine/decompose.h"
#include "engine/reconstruct.h"

// Built in files of their own with the target's vector flags (lanes_*.cpp).
void analysis_level_2_lanes(const double*, int16_t, const double*, const double*, int16_t,
                            double*, double*);
void synthesis_level_2_lanes(const double*, const double*, int16_t, const double*,
                             const double*, int16_t, double*);
void synthesis_compared_2_lanes(const double*, const double*, int16_t, const double*,
                                const double*, int16_t, double*, const double*, int16_t,
                                ErrorSums&);
#if defined(__x86_64__)
void analysis_level_avx2(const double*, int16_t, const double*, const double*, int16_t, double*,
                         double*);
void synthesis_level_avx2(const double*, const double*, int16_t, const double*, const double*,
                          int16_t, double*);
void synthesis_compared_avx2(const double*, const double*, int16_t, const double*,
                             const double*, int16_t, double*, const double*, int16_t,
                             ErrorSums&);
void analysis_level_avx512(const double*, int16_t, const double*, const double*, int16_t,
                           double*, double*);
void synthesis_level_avx512(const double*, const double*, int16_t, const double*,
                            const double*, int16_t, double*);
#endif

namespace {

// SSE2 is part of x86-64 itself; elsewhere two lanes need WebAssembly SIMD.
#if defined(__x86_64__)
constexpr const char* two_lane_name = "sse2";
constexpr bool two_lanes_usable = true;
#elif defined(__wasm_simd128__)
constexpr const char* two_lane_name = "simd128";
constexpr bool two_lanes_usable = true;
#else
constexpr const char* two_lane_name = "2 lanes";
// The entry stays in the table, so its functions must still link, but it is passed over when the
// active path is picked.
constexpr bool two_lanes_usable = false;
#endif

// active points into this object's own array, so a copy would still refer to the original; paths()
// therefore hands out a reference.
struct Paths {
  Paths() {
    int count = 0;
    // Always usable, so the search below finds at least this one.
    all[count++] = {"portable", true, analysis_level_portable, synthesis_level_portable,
                    synthesis_compared_portable};
    all[count++] = {two_lane_name, two_lanes_usable, analysis_level_2_lanes,
                    synthesis_level_2_lanes, synthesis_compared_2_lanes};
#if defined(__x86_64__)
    // Must come before the __builtin_cpu_supports calls, which read what it sets up.
    __builtin_cpu_init();
    all[count++] = {"avx2", __builtin_cpu_supports("avx2") != 0, analysis_level_avx2,
                    synthesis_level_avx2, synthesis_compared_avx2};
    // The last level with the error keeps to 256 bits (WAVEDEMO_COMPARED_KERNEL);
    // every processor with AVX-512 has AVX2.
    all[count++] = {"avx512", __builtin_cpu_supports("avx512f") != 0, analysis_level_avx512,
                    synthesis_level_avx512, synthesis_compared_avx2};
#endif
    // Four entries on x86-64, two elsewhere; the rest of the array stays outside the span.
    size = count;
    active = &all[0];
    // No early exit: a later usable entry replaces an earlier one, so the order above is the
    // preference. With AVX2 but no AVX-512, active moves from portable to sse2 to avx2 and stays
    // there.
    for (int i = 0; i < size; ++i) {
      if (all[i].usable) active = &all[i];
    }
  }
  KernelPath all[4];
  int size;
  const KernelPath* active;
};

// Built on first use, so a call from another file's static initialiser also finds it filled.
Paths& paths() {
  static Paths instance;
  return instance;
}

}  // namespace

std::span<const KernelPath> kernel_paths() {
  return {paths().all, static_cast<std::size_t>(paths().size)};
}

const KernelPath& active_kernel_path() { return *paths().active; }

// Stores the address, not a copy, so path must outlive its use; an element of kernel_paths() does.
// Check usable first, since the assert is gone under NDEBUG.
void choose_kernel_path(const KernelPath& path) {
  assert(path.usable);
  paths().active = &path;
}
