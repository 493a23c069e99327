// The page's engine against its portable code, in the browser: the cases of the
// native path tests, at every depth. Prints the vector paths it holds against the
// portable one ("paths NAME..."), each difference it finds and "cases N"; the page
// test reads them from the page.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/kernel_paths.h"
#include "engine/limits.h"
#include "path_cases.h"
#include "path_identity.h"

int main() {
  std::printf("paths");
  for (const KernelPath& path : kernel_paths().subspan(1)) {
    if (path.usable) std::printf(" %s", path.name);
  }
  std::printf("\n");
  int cases = 0;
  int differences = 0;
  path_cases::for_each_case([&](const std::vector<double>& input, int16_t n,
                                const FilterPair& analysis, const FilterPair& synthesis,
                                const std::string& name) {
    for (int16_t levels = 1; levels <= max_levels; ++levels) {
      const std::string difference =
          vector_paths_difference(input.data(), n, levels, analysis, synthesis);
      ++cases;
      if (!difference.empty()) {
        ++differences;
        std::printf("differs: %s, %d levels: %s\n", name.c_str(), levels, difference.c_str());
      }
    }
  });
  std::printf("cases %d\n", cases);
  return differences == 0 ? 0 : 1;
}
