/*
 * Checks how a pyramid of coefficients is laid out in memory and what copying, zeroing and pruning
 * do to it. The editing tests fill the arrays with values that tell level, position and band
 * apart, run one operation and then look at every entry, tail included. Other cases use signals
 * too short for the requested depth, where the deepest levels have no arrays and the operations
 * must pass over them. The last test follows the addresses inside the single allocation and
 * through a move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/pyramid.h"
#include "engine_support.h"

namespace {

struct ShapeCase {
  int16_t n;
  int16_t levels;
  std::vector<int16_t> sizes;  // one per level; 0 where the level has no arrays
};

// Each size is the length halved once per level, rounded down, plus five tail entries: 312 gives
// 156 + 5 = 161, then 78 + 5 = 83. For 40 the sixth halving leaves 0, so that level has no arrays,
// not even a tail.
const ShapeCase shape_cases[] = {
    {312, 3, {161, 83, 44}},
    {312, 6, {161, 83, 44, 24, 14, 9}},
    {100, 3, {55, 30, 17}},
    {64, 6, {37, 21, 13, 9, 7, 6}},
    {40, 6, {25, 15, 10, 7, 6, 0}},
};

TEST(Pyramid, AllocatesZeroFilledArraysOfLevelCountPlusTail) {
  for (const ShapeCase& c : shape_cases) {
    SCOPED_TRACE(testing::Message() << "N " << c.n << " levels " << c.levels);
    OwnedPyramid p(c.n, c.levels);
    for (int16_t i = 0; i < c.levels; ++i) {
      SCOPED_TRACE(testing::Message() << "level " << i);
      if (c.sizes[i] == 0) {
        EXPECT_EQ(p[i].approximation, nullptr);
        EXPECT_EQ(p[i].detail, nullptr);
        continue;
      }
      // Fatal checks, because the loop below reads through both pointers.
      ASSERT_NE(p[i].approximation, nullptr);
      ASSERT_NE(p[i].detail, nullptr);
      EXPECT_EQ(level_count(c.n, i) + tail_entries, c.sizes[i]);
      for (int16_t j = 0; j < c.sizes[i]; ++j) {
        EXPECT_EQ(p[i].approximation[j], 0.0);
        EXPECT_EQ(p[i].detail[j], 0.0);
      }
    }
  }
}

// Distinct values in every entry, tails included, so a missed entry shows.
void fill_distinct(OwnedPyramid& p, int16_t n, double offset) {
  for (int16_t i = 0; i < p.pyramid.levels; ++i) {
    for (int16_t j = 0; j < level_count(n, i) + tail_entries; ++j) {
      p[i].approximation[j] = offset + 1000.0 * i + j;
      p[i].detail[j] = -(offset + 1000.0 * i + j);
    }
  }
}

TEST(Pyramid, CopyKeepsDetailsAndCoarsestApproximationOnly) {
  const int16_t n = 100;
  OwnedPyramid source(n, 3), destination(n, 3);
  fill_distinct(source, n, 1.0);
  // The other offset leaves the destination with values the source never holds, so an entry the
  // copy fails to write shows up.
  fill_distinct(destination, n, 0.5);
  pyramid_copy(destination.pyramid, source.pyramid);
  for (int16_t i = 0; i < 3; ++i) {
    for (int16_t j = 0; j < level_count(n, i) + tail_entries; ++j) {
      EXPECT_EQ(destination[i].detail[j], source[i].detail[j]);
      // The finer approximations must end up as zero, neither copied nor left at their old values.
      EXPECT_EQ(destination[i].approximation[j], i == 2 ? source[i].approximation[j] : 0.0);
    }
  }
}

TEST(Pyramid, ZeroAndPruneClearTheirArraysWholly) {
  const int16_t n = 64, levels = 4;
  for (int16_t k = 1; k <= levels; ++k) {
    SCOPED_TRACE(testing::Message() << "prune " << k);
    OwnedPyramid p(n, levels);
    fill_distinct(p, n, 1.0);
    pyramid_prune(p.pyramid, k);
    for (int16_t i = 0; i < levels; ++i) {
      for (int16_t j = 0; j < level_count(n, i) + tail_entries; ++j) {
        // Pruning k clears the details of the k finest levels: with k = 2, levels 0 and 1 become
        // zero while 2 and 3 keep theirs. Approximations stay as they were.
        EXPECT_EQ(p[i].detail[j], i < k ? 0.0 : -(1.0 + 1000.0 * i + j));
        EXPECT_EQ(p[i].approximation[j], 1.0 + 1000.0 * i + j);
      }
    }
  }

  OwnedPyramid zeroed(n, levels), other(n, levels);
  fill_distinct(zeroed, n, 1.0);
  fill_distinct(other, n, 1.0);
  pyramid_zero(zeroed.pyramid);
  for (int16_t i = 0; i < levels; ++i) {
    for (int16_t j = 0; j < level_count(n, i) + tail_entries; ++j) {
      EXPECT_EQ(zeroed[i].approximation[j], 0.0);
      EXPECT_EQ(zeroed[i].detail[j], 0.0);
      // A second pyramid filled alike shows that zeroing stays within its own arrays.
      EXPECT_EQ(other[i].approximation[j], 1.0 + 1000.0 * i + j);
    }
  }
}

TEST(Pyramid, EditsSkipLevelsWithoutArrays) {
  const int16_t n = 40, levels = 6;
  OwnedPyramid source(n, levels), destination(n, levels);
  // Length 40 runs out after level 4, but the coarsest of six levels is level 5, so this value
  // counts as an intermediate approximation and is not copied.
  source[4].approximation[0] = 3.0;
  pyramid_copy(destination.pyramid, source.pyramid);
  EXPECT_EQ(destination[4].approximation[0], 0.0);  // level 4 is not the coarsest
  pyramid_zero(destination.pyramid);
  // Pruning all six levels includes level 5, whose pointers are null.
  pyramid_prune(destination.pyramid, levels);
  EXPECT_EQ(destination[5].detail, nullptr);
}

}  // namespace

namespace {

// One block holds every level's arrays, finest first, each approximation followed
// by its detail; moving the pyramid keeps the block, so the bands stay valid.
TEST(Pyramid, OneBlockInLevelOrderThatMovesWithThePyramid) {
  struct Case {
    int16_t n, levels;
    int16_t sizes[max_levels];  // band_size of each level, 0 past the arrays
  };
  const Case cases[] = {
      {100, 3, {55, 30, 17, 0, 0, 0}},
      {4, 3, {7, 6, 0, 0, 0, 0}},  // too short for level 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Pyramid p = pyramid_alloc(c.n, c.levels);
    EXPECT_EQ(p.length, c.n);
    EXPECT_EQ(p.levels, c.levels);
    const double* next = p.coefficients.get();
    // Goes on to max_levels, beyond the levels asked for, since those must report a band size of 0
    // too.
    for (int16_t i = 0; i < max_levels; ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(p.band_size(i), c.sizes[i]);
      EXPECT_EQ(p.approximation(i).size(), static_cast<std::size_t>(c.sizes[i]));
      EXPECT_EQ(p.detail(i).size(), static_cast<std::size_t>(c.sizes[i]));
      if (c.sizes[i] == 0) {
        EXPECT_EQ(p.bands[i].approximation, nullptr);
        continue;
      }
      EXPECT_EQ(p.bands[i].approximation, next);
      EXPECT_EQ(p.bands[i].detail, next + c.sizes[i]);
      // Steps over both bands of the level: for 100 samples level 0 starts at 0, level 1 at 110
      // and level 2 at 170.
      next += 2 * c.sizes[i];
    }
    // Taken before the move, because the bands hold plain addresses into this block and stay right
    // only if the same allocation is handed over.
    const double* block = p.coefficients.get();
    const Pyramid moved = std::move(p);
    EXPECT_EQ(moved.coefficients.get(), block);
    EXPECT_EQ(moved.bands[0].approximation, block);
  }
}

}  // namespace
