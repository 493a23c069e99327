// Times the engine's round trip (312 samples, 3 levels, six taps) by the clock, the
// same way natively and in the browser, so that bench/web can set the two side by side:
//   round_trip_timer [BATCH] [BATCHES] [PATH]
// prints "round-trip-ns MEDIAN" (one round trip, the median over the batches),
// "decompose-ns", "copy-ns" and "reconstruct-ns" (its three parts, each timed on its
// own the same way), "given HASH" and "result HASH" (the numbers the round trip starts
// from and those it leaves, as bits, for bench/web to hold the two builds against each
// other) and "path NAME" (the engine's kernel path: the widest usable one, or PATH by name; "paths"
// lists the usable ones).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/kernel_paths.h"
#include "round_trip.h"

namespace {

// FNV-1a over the bytes of doubles, in order.
uint64_t hash_doubles(uint64_t hash, const double* values, std::size_t count) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values);
  for (std::size_t i = 0; i < count * sizeof(double); ++i) hash = (hash ^ bytes[i]) * 0x100000001b3u;
  return hash;
}

// Every number a round trip starts from: the signal and both sides' filters.
uint64_t round_trip_given(const Workbench& bench) {
  uint64_t hash = hash_doubles(0xcbf29ce484222325u, bench.input.data(), bench.input.size());
  for (const Side* side : {&bench.analysis, &bench.synthesis}) {
    const auto taps = static_cast<std::size_t>(side->filter_length);
    hash = hash_doubles(hash, side->lowpass, taps);
    hash = hash_doubles(hash, side->highpass, taps);
  }
  return hash;
}

// Every number one round trip leaves: the error, each level's coefficients (the
// tail entries included) and the rebuilt samples.
uint64_t round_trip_result(Workbench& bench) {
  const double error = bench.round_trip();
  uint64_t hash = hash_doubles(0xcbf29ce484222325u, &error, 1);
  for (int16_t i = 0; i < bench.levels; ++i) {
    const auto size = static_cast<std::size_t>(bench.coefficients.band_size(i));
    hash = hash_doubles(hash, bench.coefficients.bands[i].approximation, size);
    hash = hash_doubles(hash, bench.coefficients.bands[i].detail, size);
  }
  return hash_doubles(hash, bench.output.data(), static_cast<std::size_t>(bench.n));
}

}  // namespace

int main(int argc, char** argv) {
  const int batch = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int batches = argc > 2 ? std::atoi(argv[2]) : 15;
  if (batch < 1 || batches < 1) {
    std::fprintf(stderr, "usage: round_trip_timer [BATCH] [BATCHES]\n");
    return 2;
  }
  if (argc > 3) {
    bool found = false;
    for (const KernelPath& path : kernel_paths()) {
      if (path.usable && std::strcmp(path.name, argv[3]) == 0) {
        choose_kernel_path(path);
        found = true;
      }
    }
    if (!found) {
      std::fprintf(stderr, "round_trip_timer: no usable kernel path %s\n", argv[3]);
      return 2;
    }
  }
  std::printf("paths");
  for (const KernelPath& path : kernel_paths())
    if (path.usable) std::printf(" %s", path.name);
  std::printf("\n");
  Workbench bench(max_samples, 3, 6);
  if (!bench.taps_match(6)) {
    std::fprintf(stderr, "round_trip_timer: the wavelet does not have six taps\n");
    return 1;
  }
  volatile double sink = 0;
  // The median over the batches of one call of step, in nanoseconds.
  const auto median_ns = [&](auto step) {
    std::vector<double> per_call;
    for (int b = 0; b < batches; ++b) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < batch; ++i) step();
      const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
      per_call.push_back(took.count() / batch);
    }
    std::sort(per_call.begin(), per_call.end());
    return per_call[per_call.size() / 2];
  };
  std::printf("round-trip-ns %.1f\n", median_ns([&] { sink = sink + bench.round_trip(); }));
  std::printf("decompose-ns %.1f\n", median_ns([&] {
    bench.decompose_input();
    sink = sink + bench.coefficients.bands[0].detail[0];
  }));
  std::printf("copy-ns %.1f\n", median_ns([&] {
    pyramid_copy(bench.edited, bench.coefficients);
    sink = sink + bench.edited.bands[0].detail[0];
  }));
  std::printf("reconstruct-ns %.1f\n", median_ns([&] { sink = sink + bench.reconstruct_compared(); }));
  std::printf("given %016llx\n", static_cast<unsigned long long>(round_trip_given(bench)));
  std::printf("result %016llx\n", static_cast<unsigned long long>(round_trip_result(bench)));
  std::printf("path %s\n", active_kernel_path().name);
  return 0;
}
