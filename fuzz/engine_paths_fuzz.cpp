// Every vector path built in and usable here against the portable code on random
// input: lengths, depths, angles and raw sample bits (infinities, NaNs and
// denormals included). Any bit that differs, or a stray access, fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/kernel_paths.h"
#include "engine/limits.h"
#include "path_identity.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  T take() {
    T value{};
    const std::size_t count = size_ - at_ < sizeof value ? size_ - at_ : sizeof value;
    std::memcpy(&value, data_ + at_, count);
    at_ += count;
    return value;
  }
  bool empty() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Input input(data, size);
  const auto n = static_cast<int16_t>(1 + input.take<uint16_t>() % max_samples);
  const auto levels = static_cast<int16_t>(1 + input.take<uint8_t>() % max_levels);
  // Angles as raw bits: a wavelet from NaN or huge angles is as good a test as any.
  const double alpha = input.take<double>();
  const double beta = input.take<double>();
  std::vector<double> samples(static_cast<std::size_t>(n + tail_entries), 0.0);
  for (double& sample : samples) {
    if (input.empty()) break;
    sample = input.take<double>();
  }
  const FilterPair analysis = filter_pair(alpha, beta, FilterUse::analysis);
  const FilterPair synthesis = filter_pair(alpha, beta, FilterUse::synthesis);
  const std::string difference = vector_paths_difference(samples.data(), n, levels, analysis, synthesis);
  if (!difference.empty()) {
    std::fprintf(stderr, "a vector path differs from the portable one: %s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
