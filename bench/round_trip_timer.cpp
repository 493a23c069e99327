// Times the engine's round trip (312 samples, 3 levels, six taps) by the clock, the
// same way natively and in the browser, so that bench/web can set the two side by side:
//   round_trip_timer [BATCH] [BATCHES] [PATH]
// prints "round-trip-ns MEDIAN" (one round trip, the median over the batches),
// "decompose-ns", "copy-ns" and "reconstruct-ns" (its three parts, each timed on its
// own the same way) and "path NAME" (the engine's kernel path: the widest usable one,
// or PATH by name; "paths" lists the usable ones).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/kernel_paths.h"
#include "round_trip.h"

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
  std::printf("path %s\n", active_kernel_path().name);
  return 0;
}
