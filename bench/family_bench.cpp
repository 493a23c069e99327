// The map of the two-angle family: the whole 256 x 256 grid of properties, once,
// as the view computes it the first time it shows the map (aim: well under 100 ms
// on one core).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/wavelet_family.h"

namespace {

void FamilyGrid(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  std::vector<WaveletProperties> grid(static_cast<std::size_t>(size) * size);
  for (auto _ : state) {
    family_grid(size, grid);
    benchmark::DoNotOptimize(grid.data());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(FamilyGrid)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
