#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/kernel_paths.h"
#include "engine/limits.h"
#include "path_cases.h"
#include "path_identity.h"

namespace {

using path_cases::for_each_case;

// GoogleTest accepts only letters, digits and underscores here and needs distinct names, so two
// paths must still differ after the replacement.
std::string path_name(const testing::TestParamInfo<const KernelPath*>& info) {
  std::string name = info.param->name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// One instance per vector path built in; one this processor cannot run is skipped,
// so the test list says which paths ran here.
class VectorPath : public testing::TestWithParam<const KernelPath*> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the kernel is not called on a processor
    // that lacks its instructions.
    if (!GetParam()->usable) GTEST_SKIP() << GetParam()->name << " is not on this processor";
  }
};

TEST_P(VectorPath, OneLevelMatchesThePortableCodeBitForBit) {
  for_each_case([&](const std::vector<double>& input, int16_t n, const FilterPair& analysis,
                    const FilterPair& synthesis, const std::string& name) {
    EXPECT_EQ(level_difference(*GetParam(), input.data(), n, analysis, synthesis), "") << name;
  });
}

TEST_P(VectorPath, PyramidsOutputsAndErrorsMatchBitForBit) {
  for_each_case([&](const std::vector<double>& input, int16_t n, const FilterPair& analysis,
                    const FilterPair& synthesis, const std::string& name) {
    // Stops where halving leaves no sample: n = 5 gives depths 1 and 2, since 5 >> 3 is 0, and n =
    // 1 gives none.
    for (int16_t levels = 1; levels <= max_levels && (n >> levels) >= 1; ++levels) {
      EXPECT_EQ(transform_difference(*GetParam(), input.data(), n, levels, analysis, synthesis), "")
          << name << ", " << levels << " levels";
    }
  });
}

// The pointers serve as test parameters for the whole run, so the table behind the span has to
// outlive this call.
std::vector<const KernelPath*> vector_paths() {
  std::vector<const KernelPath*> paths;
  for (const KernelPath& path : kernel_paths().subspan(1)) paths.push_back(&path);
  return paths;
}

INSTANTIATE_TEST_SUITE_P(EnginePaths, VectorPath, testing::ValuesIn(vector_paths()), path_name);

TEST(EnginePaths, TheWidestUsablePathIsInCharge) {
  const KernelPath* widest = &kernel_paths()[0];
  for (const KernelPath& path : kernel_paths()) {
    // The last usable entry wins, which relies on the table running from narrowest to widest.
    if (path.usable) widest = &path;
  }
  // Compares addresses, so the active path must be the table's own entry and not a copy.
  EXPECT_EQ(&active_kernel_path(), widest) << active_kernel_path().name;
}

}  // namespace
