#pragma once
// The cases every vector path is held against the portable code on: the angle
// pairs, signals and lengths of a table. The native tests and the page's engine
// test in the browsers take the same ones.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/limits.h"
#include "path_identity.h"

namespace path_cases {

struct AnglePair {
  const char* name;
  double alpha, beta;
};

// Two taps in two places, four, and six from a general pair; and filters that are
// no numbers, which the vector paths take like any other.
const AnglePair angle_pairs[] = {
    {"zero", 0.0, 0.0},
    {"haar shifted", M_PI / 2, 0.0},
    {"daubechies", M_PI / 3, 0.0},
    {"daubechies shifted", -M_PI / 6, 0.0},
    {"random", 0.3, 0.7},
    {"random", -2.1, 1.3},
    {"random", 2.9, -0.4},
    {"not a number", std::numeric_limits<double>::quiet_NaN(), 0.3},
    {"infinite", std::numeric_limits<double>::infinity(), 0.7},
};

enum class Signal { sine, noise, huge, denormal };

inline const char* signal_name(Signal kind) {
  switch (kind) {
    case Signal::sine: return "sine";
    case Signal::noise: return "noise";
    case Signal::huge: return "1e200";
    default: return "denormals";
  }
}

// The tail entries are filled too: the transforms read them as input.
inline std::vector<double> signal(Signal kind, int16_t n) {
  std::mt19937_64 random(static_cast<unsigned long long>(n));
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> x(static_cast<size_t>(n + tail_entries));
  for (size_t i = 0; i < x.size(); ++i) {
    const double u = uniform(random);
    switch (kind) {
      case Signal::sine: x[i] = std::sin(0.02 * M_PI * static_cast<double>(i)); break;
      case Signal::noise: x[i] = u; break;
      case Signal::huge: x[i] = u < 0.0 ? -1e200 : 1e200 * (1.0 + u); break;
      case Signal::denormal:
        x[i] = std::numeric_limits<double>::denorm_min() * std::floor(1000.0 * u);
        break;
    }
  }
  return x;
}

const Signal signals[] = {Signal::sine, Signal::noise, Signal::huge, Signal::denormal};
const int16_t lengths[] = {1, 2, 3, 4, 5, 7, 8, 16, 17, 31, 32, 64, 100, 128, 255, 256, 311, 312};

// Every angle pair, signal and length of the tables, with its description.
template <typename Check>
void for_each_case(Check check) {
  for (const AnglePair& angles : angle_pairs) {
    const FilterPair analysis = filter_pair(angles.alpha, angles.beta, FilterUse::analysis);
    const FilterPair synthesis = filter_pair(angles.alpha, angles.beta, FilterUse::synthesis);
    for (Signal kind : signals) {
      for (int16_t n : lengths) {
        const std::string name = std::string(angles.name) + " (" + std::to_string(angles.alpha) + ", " +
                                 std::to_string(angles.beta) + "), " + signal_name(kind) +
                                 ", n = " + std::to_string(n);
        check(signal(kind, n), n, analysis, synthesis, name);
      }
    }
  }
}

}  // namespace path_cases
