// What a reconstruction writes, as the notes and the view state it, against what
// the transform itself writes, for every length, depth and tap count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/decompose.h"
#include "engine/limits.h"
#include "engine/pyramid.h"
#include "engine/rebuild_extent.h"
#include "engine/reconstruct.h"
#include "engine/wavelet.h"

namespace {

// The length of the run of written entries from the first; every entry after it
// must still hold the marker.
int16_t written_prefix(const double* values, int16_t size) {
  int16_t written = 0;
  while (written < size && !std::isnan(values[written])) ++written;
  for (int16_t j = written; j < size; ++j)
    if (!std::isnan(values[j])) return -1;
  return written;
}

TEST(RebuildExtent, MatchesWhatReconstructWrites) {
  const double marker = std::numeric_limits<double>::quiet_NaN();
  const double angles[][2] = {{0.0, 0.0}, {0.6, 0.0}, {0.3, 0.7}};
  for (const auto& a : angles) {
    double wavelet[wavelet_size], low[wavelet_size], high[wavelet_size];
    design_wavelet(a[0], a[1], wavelet);
    const int16_t taps = derive_filters(wavelet, low, high, FilterUse::synthesis);
    for (int16_t n = 2; n <= max_samples; ++n) {
      for (int16_t levels = 1; levels <= max_levels && (n >> levels) >= 1; ++levels) {
        SCOPED_TRACE(testing::Message() << "taps " << taps << " N " << n << " levels " << levels);
        Pyramid pyramid = pyramid_alloc(n, levels);
        for (int16_t i = 0; i + 1 < levels; ++i)
          for (double& v : pyramid.approximation(i)) v = marker;
        std::vector<double> signal(signal_capacity, marker);
        reconstruct(pyramid, n, low, high, taps, levels, signal.data());
        ASSERT_EQ(written_prefix(signal.data(), signal_capacity), rebuilt_samples(n, levels, taps));
        for (int16_t i = 0; i + 1 < levels; ++i) {
          ASSERT_EQ(written_prefix(pyramid.bands[i].approximation, pyramid.band_size(i)),
                    rebuilt_approximation(n, levels, i, taps))
              << "level " << i;
        }
      }
    }
  }
}

// The deepest exact level of a few lengths the README and the importer name.
TEST(RebuildExtent, DeepestExactLevel) {
  struct Case {
    int16_t n, taps, deepest;
  };
  const Case cases[] = {{312, 6, 3}, {312, 2, 3}, {305, 6, 4}, {305, 2, 4}, {257, 2, 6},
                        {256, 6, 6}, {300, 6, 3}, {311, 2, 1}, {262, 6, 2}, {3, 2, 1}};
  for (const Case& c : cases) EXPECT_EQ(deepest_exact_level(c.n, c.taps), c.deepest) << c.n << " samples, " << c.taps << " taps";
}

}  // namespace
