/*
 * Checks the picture of three stacked bands, each for one transform level, by reading texts and
 * pixels back from the headless screen. Expected captions are computed from the state, and a
 * scrolled picture is compared with a full redraw at the same top_level. These cases run on four
 * adapters. The last case forks, because the failure it provokes ends the process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "program/view_commands.h"
#include "display/levels_view.h"
#include "display_support.h"
#include "engine/decompose.h"
#include "engine/signal_error.h"
#include "state/app_state.h"

namespace {

using namespace display_test;

// The state after start-up and an E on the decomposition side, parameters shown.
void start_decomposed(AppState& app, int16_t adapter) {
  start_machine(adapter, app.layout);
  init_state(app);
  app.help_page = 0;
  TransformSide& dec = app.decomposition;
  decompose(dec.signal, app.signal_length, dec.lowpass, dec.highpass, dec.filter_length, app.levels,
            dec.pyramid);
  app.signal_mse = relative_error(dec.signal, app.reconstruction.signal, app.signal_length);
}

// The captions, which name the level of every box, and the peak labels of the
// detail boxes, which tell the levels' data apart.
std::vector<DrawnText> captions() {
  std::vector<DrawnText> found;
  // Selected by x alone, which leaves out the left box's peak labels at x 0.
  for (const DrawnText& t : drawn_texts())
    if (t.x == 290 || t.x == 600 || t.x == 616 || t.x == 326) found.push_back(t);
  return found;
}

std::string detail_peak_label(const AppState& app, int level, int sign) {
  // Level 1 is bands[0]; with 312 samples, level 2 reads the first 78 values of bands[1].
  const double* detail = current_side(app).pyramid.bands[level - 1].detail;
  double peak = 0.0;
  for (int i = 0; i < app.signal_length >> level; ++i) peak = std::max(peak, std::fabs(detail[i]));
  char text[32];
  // A band of zeros is labelled as if its peak were 1, which is what the reconstruction side shows
  // here, since nothing was built on it.
  std::snprintf(text, sizeof text, "% 10.4e", sign * (peak == 0.0 ? 1.0 : peak));
  return text;
}

// Lists the texts in drawing order, since the vectors are compared element by element. With 3
// levels and top_level 2, the three slots hold level 2, level 3 as approximation 0, and nothing,
// because level 4 does not exist.
std::vector<DrawnText> expected_captions(const AppState& app, int top_level) {
  std::vector<DrawnText> expected;
  for (int k = 0; k < 3; ++k) {
    const int level = top_level + k;
    const int y = k * app.layout.band_height + app.layout.band_extent - app.layout.text_height;
    if (level == 0) {
      expected.push_back({290, y, app.side == Side::decomposition ? "INPUT" : "OUTPUT"});
    } else if (level <= app.levels) {
      expected.push_back({290, y, level == app.levels ? "APPROXIMATION LEVEL 0" : "INTERMEDIATE APPROXIMATION"});
      expected.push_back({326, k * app.layout.band_height - 1, detail_peak_label(app, level, 1)});
      expected.push_back({326, y, detail_peak_label(app, level, -1)});
      expected.push_back({616, y, std::to_string(app.levels - level)});
      expected.push_back({600, y, "DETAIL LEVEL"});
    }
  }
  return expected;
}

class LevelsViewTest : public ::testing::TestWithParam<int16_t> {
 protected:
  AppState app;
  void SetUp() override { start_decomposed(app, GetParam()); }
};

TEST_P(LevelsViewTest, BandsShowConsecutiveLevelsFromTheTop) {
  for (const Side side : {Side::decomposition, Side::reconstruction}) {
    app.side = side;
    // top_level runs up to levels itself, where the last level is on top and the two slots below
    // it are empty.
    for (int16_t top = 0; top <= app.levels; ++top) {
      app.top_level = top;
      headless_clear_log();
      draw_levels(app);
      EXPECT_EQ(captions(), expected_captions(app, top)) << "side " << static_cast<int>(side) << " top_level " << top;
    }
  }
}

// A full redraw leaves nothing of what the screen held before, whichever bands it
// draws: the same picture over a white screen as over a black one.
TEST_P(LevelsViewTest, AFullRedrawCoversWhateverWasThere) {
  for (const Side side : {Side::decomposition, Side::reconstruction}) {
    app.side = side;
    for (int16_t top = 0; top <= app.levels; ++top) {
      app.top_level = top;
      clearviewport();
      draw_levels(app);
      const std::vector<uint8_t> over_black = screen_rows(0, app.layout.max_y);
      bar(0, 0, 639, app.layout.max_y);
      draw_levels(app);
      EXPECT_EQ(screen_rows(0, app.layout.max_y), over_black)
          << "side " << static_cast<int>(side) << " top_level " << top;
    }
  }
}

TEST_P(LevelsViewTest, ScrolledViewEqualsAFullRedraw) {
  // D for PgDn, U for PgUp.
  for (const char* keys : {"D", "DD", "DDD", "DDDU", "DDDUU", "DDDUUU", "DU"}) {
    // Three steps down reach the last top_level with 3 levels; the strings with a U also check the
    // move in the other direction.
    app.top_level = 0;
    draw_levels(app);
    for (const char* k = keys; *k; ++k) *k == 'D' ? scroll_down(app) : scroll_up(app);
    // Must be captured before the full redraw paints over it.
    const std::vector<uint8_t> scrolled = screen_rows(0, app.layout.max_y);
    draw_levels(app);
    const std::vector<uint8_t> redrawn = screen_rows(0, app.layout.max_y);
    int differing = 0;
    for (int y = 0; y <= app.layout.max_y; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * 640 + x;
        if (scrolled[at] != redrawn[at]) {
          // Reports at most five pixels for a key string, while the count goes on.
          if (++differing <= 5) ADD_FAILURE() << keys << ": pixel " << x << "," << y;
        }
      }
    EXPECT_EQ(differing, 0) << keys;
  }
}

TEST_P(LevelsViewTest, ScrollDrawsOnlyTheBandComingIntoView) {
  const int b = app.layout.band_height;
  draw_levels(app);
  for (const char* k = "DDDUUU"; *k; ++k) {
    headless_clear_log();
    const bool down = *k == 'D';
    down ? scroll_down(app) : scroll_up(app);
    const std::vector<DrawnText> texts = drawn_texts();
    // The level that came into view, if it exists, was drawn, and nothing else.
    const int level = down ? app.top_level + 2 : app.top_level;
    // Going down, the third slot is new. From top_level 0 with 3 levels, the first step brings in
    // level 3; the next two would bring in levels 4 and 5, which do not exist, so no text may be
    // drawn.
    EXPECT_EQ(texts.empty(), level > app.levels) << "top_level " << app.top_level;
    for (const DrawnText& t : texts) {
      if (down) {
        // The upper peak label sits one pixel above its band, hence the - 1.
        EXPECT_GE(t.y, 2 * b - 1) << t;
      } else {
        EXPECT_LT(t.y, b) << t;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, LevelsViewTest,
                         ::testing::Values(adapter_cga, adapter_ega_mono, adapter_hercules, adapter_vga),
                         [](const auto& instance) { return std::string(adapter_name(instance.param)); });

// Globals, because an atexit handler takes no arguments; the forked child fills its own copies.
std::vector<uint8_t> screen_before_failure;
int screen_bottom = 0;

// Runs as the program ends: the failure comes before anything was moved.
void report_whether_screen_moved() {
  std::printf("%s\n", screen_rows(0, screen_bottom) == screen_before_failure ? "unmoved" : "moved");
}

TEST(ScrollGraph, MissingBufferEndsWithStatusOneAndTheMessage) {
  AppState app;
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // Text still buffered at the fork would be copied into the child and could come out in the pipe.
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], STDOUT_FILENO);
    start_decomposed(app, adapter_vga);
    draw_levels(app);
    screen_bottom = app.layout.max_y;
    screen_before_failure = screen_rows(0, screen_bottom);
    std::atexit(report_whether_screen_moved);
    // Set after the first picture is drawn and captured, so the failure hits the scroll.
    headless_fail_image_alloc(true);
    scroll_down(app);
    // Reached only if scroll_down returns; 99 then fails the status check.
    _exit(99);
  }
  // With the parent's write end left open, the read loop would never meet the end of the output.
  close(pipe_fds[1]);
  std::string output;
  char chunk[4096];
  for (ssize_t n; (n = read(pipe_fds[0], chunk, sizeof chunk)) > 0;) output.append(chunk, n);
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(output, "Memory allocation failure during ScrollGraph\nunmoved\n");
}

}  // namespace
