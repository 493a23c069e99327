#pragma once
// Thresholds the detail arrays of a coefficient file's data in place, in
// orthonormal units; the approximation and the header stay as they are.
#include <cstdint>

#include "engine/threshold.h"
#include "files/coef_format.h"

struct ThresholdSettings {
  ThresholdMode mode = ThresholdMode::hard;
  bool universal = false;
  double value = 0.0;  // used unless universal
  int16_t finest = 0;  // levels 0 .. finest - 1 are thresholded; 0 (or more than L): all
};

struct ThresholdResult {
  double value = 0.0;  // the threshold applied
  int kept = 0;        // entries left non-zero
  int entries = 0;     // entries thresholded, tail entries included
};

ThresholdResult threshold_coef_data(CoefFileData& data, const ThresholdSettings& settings);
