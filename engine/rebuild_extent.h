#pragma once
// What a reconstruction writes, and whether a length rebuilds exactly at a depth.
#include <cstdint>

// Entries a level's synthesis of n coefficients writes into its target:
// 2n + 2 ceil(taps / 2) - 1.
int16_t synthesis_written(int16_t n, int16_t filter_length);
// Samples of the signal, tail included, that reconstruct writes for n samples at
// `levels` levels: the coarsest count n >> levels, doubled on the way up. Fewer
// than n when n is not a multiple of 2^levels and the taps do not make up for it.
int16_t rebuilt_samples(int16_t n, int16_t levels, int16_t filter_length);
// Entries of level i's approximation (i < levels - 1) that reconstruct writes.
int16_t rebuilt_approximation(int16_t n, int16_t levels, int16_t i, int16_t filter_length);

// Whether n samples decompose and rebuild to themselves at `levels` levels, with
// the wavelet of the given taps on both sides: found by running the transform on a
// signal with no zero sample, not from a formula, since the tail entries make up
// for some short levels and not for others.
bool rebuilds_exactly(int16_t n, int16_t levels, int16_t filter_length);
// The deepest level count, 1 to 6, at which n samples rebuild exactly with the
// given taps; 0 when none does.
int16_t deepest_exact_level(int16_t n, int16_t filter_length);
// The longest count from 2 up to `most` (at most 312) that rebuilds exactly at
// `levels` with every tap count a wavelet can have; 0 when none does.
int16_t longest_exact_count(int16_t most, int16_t levels);
// The tap counts a wavelet can have.
inline constexpr int16_t wavelet_tap_counts[] = {2, 4, 6};
