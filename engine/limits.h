#pragma once
#include <cstdint>

// Every signal and coefficient array carries this many entries behind its proper
// ones: the end of the full convolution, which the transforms read and write.
inline constexpr int16_t tail_entries = 5;
inline constexpr int16_t max_samples = 312;
inline constexpr int16_t signal_capacity = max_samples + tail_entries;  // 317
inline constexpr int16_t max_levels = 6;
inline constexpr int16_t wavelet_size = 6;
