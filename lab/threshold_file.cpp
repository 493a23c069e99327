/*
 * Settles on one threshold, given or estimated from the finest details, then applies it level by
 * level in place while adding up the counts.
 */
#include "lab/threshold_file.h"

#include <span>

ThresholdResult threshold_coef_data(CoefFileData& data, const ThresholdSettings& settings) {
  const int16_t n = data.signal_length, levels = data.levels;
  ThresholdResult result;
  result.value = settings.value;
  if (settings.universal) {
    // sigma from the finest level's proper details: its tail entries hold only
    // the signal's ends.
    double finest[band_capacity];
    const int16_t count = level_count(n, 0);
    const double scale = orthonormal_detail_scale(0);
    // The estimate works on a scaled copy, so the stored details are still untouched when the loop
    // below reaches them.
    for (int16_t j = 0; j < count; ++j) finest[j] = data.detail[0][j] * scale;
    result.value = universal_threshold({finest, static_cast<std::size_t>(count)}, n);
  }
  // With 5 levels, finest = 3 gives levels 0, 1 and 2; 0 or 6 gives all 5.
  const int16_t thresholded = settings.finest <= 0 || settings.finest > levels ? levels : settings.finest;
  for (int16_t i = 0; i < thresholded; ++i) {
    const std::span<double> entries(data.detail[i], static_cast<std::size_t>(band_entries(n, i)));
    result.kept += threshold_entries(entries, orthonormal_detail_scale(i), settings.mode, result.value);
    result.entries += static_cast<int>(entries.size());
  }
  return result;
}
