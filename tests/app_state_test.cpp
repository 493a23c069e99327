/*
 * Checks the program state as init_state leaves it, then the calls that change it:
 * replace_pyramids clears both sides, current_side follows the mode, and redesign_side rebuilds
 * the filters of one side. Each case initialises its own AppState, so none depends on another.
 */
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AppState, StartValues) {
  AppState app;
  init_state(app);
  EXPECT_EQ(app.signal_length, 312);
  EXPECT_EQ(app.levels, 3);
  EXPECT_EQ(app.top_level, 0);
  EXPECT_EQ(app.help_page, 1);
  EXPECT_EQ(app.side, Side::decomposition);
  EXPECT_EQ(app.signal_mse, 0.0);
  EXPECT_FALSE(app.table_active);
  for (const TransformSide* side : {&app.decomposition, &app.reconstruction}) {
    EXPECT_EQ(side->alpha, 0.0);
    EXPECT_EQ(side->beta, 0.0);
    EXPECT_STREQ(side->signal_name, "");
    EXPECT_STREQ(side->coef_name, "");
    EXPECT_EQ(side->filter_length, 2);
    const double two_tap[6] = {0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(side->wavelet[i], two_tap[i]);
    ASSERT_NE(side->pyramid.bands, nullptr);
    // 312 halved three times is 39, so index 43 lies in the tail after the level's own entries;
    // the tail must start at zero too.
    EXPECT_EQ(side->pyramid.bands[2].approximation[43], 0.0);
  }
  EXPECT_EQ(&current_side(app), &app.decomposition);
  for (double v : app.reconstruction.signal) EXPECT_EQ(v, 0.0);
}

TEST(AppState, DefaultSine) {
  AppState app;
  init_state(app);
  const double* s = app.decomposition.signal;
  EXPECT_EQ(s[0], 0.0);
  // The sine has a period of 100 samples: s[1] is sin(2 pi / 100), and s[25] and s[75] are its
  // exact extremes.
  EXPECT_NEAR(s[1], 0.0627905195293134, 1e-16);
  EXPECT_EQ(s[25], 1.0);
  EXPECT_EQ(s[75], -1.0);
  // The phase is rounded from extended precision once; a double product would
  // give ...869163 here.
  EXPECT_EQ(s[311], 0.63742398974868886);
  for (int i = 312; i < 317; ++i) EXPECT_EQ(s[i], 0.0);
}

TEST(AppState, ReplacingPyramidsClearsBothEvenWithTheSameShape) {
  AppState app;
  init_state(app);
  app.decomposition.pyramid.bands[0].detail[5] = 1.0;
  app.reconstruction.pyramid.bands[2].approximation[0] = 2.0;
  // The shape equals the one init_state sets up, so keeping the storage without zeroing it would
  // leave these marks behind.
  replace_pyramids(app, 312, 3);
  EXPECT_EQ(app.decomposition.pyramid.bands[0].detail[5], 0.0);
  EXPECT_EQ(app.reconstruction.pyramid.bands[2].approximation[0], 0.0);
}

TEST(AppState, CurrentSideFollowsTheModeAndTheNewPyramids) {
  AppState app;
  init_state(app);
  app.side = Side::reconstruction;
  replace_pyramids(app, 256, 4);
  app.levels = 4;
  EXPECT_EQ(&current_side(app), &app.reconstruction);
  EXPECT_EQ(current_side(app).pyramid.bands, app.reconstruction.pyramid.bands);
  EXPECT_EQ(current_side(app).pyramid.bands[3].detail[level_count(256, 3) + 4], 0.0);
}

TEST(AppState, RedesignUsesTheSidesOwnFlag) {
  AppState app;
  init_state(app);
  app.reconstruction.alpha = 0.3;
  app.reconstruction.beta = 0.7;
  redesign_side(app, app.reconstruction);
  EXPECT_EQ(app.reconstruction.filter_length, 6);
  // Synthesis lowpass is the wavelet unscaled; analysis would halve it.
  EXPECT_EQ(app.reconstruction.lowpass[0], app.reconstruction.wavelet[0]);
  // The decomposition side keeps its starting filter: two taps of 1, halved for analysis to 0.5.
  EXPECT_EQ(app.decomposition.filter_length, 2);
  EXPECT_EQ(app.decomposition.lowpass[0], 0.5);
}

}  // namespace
