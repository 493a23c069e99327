// The wavelet view's signals page: the input and the output drawn over each other
// where their samples put them, their difference's largest magnitude as NumPy
// finds it, and the figure the page writes and the log line give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform_support.h"
#include "view_support.h"
#include "state/app_state.h"
#include "waveview/signals_page.h"
#include "waveview/view_plots.h"
#include "waveview/wavelet_view.h"

namespace {

TEST(SignalDifference, TakesTheLargestFiniteMagnitudeOfTheSamples) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<double> input, output;
    int16_t length;
    double largest;
    int16_t at;
    const char* text;
  };
  const Case cases[] = {
      {"the same", {1, 2, 3}, {1, 2, 3}, 3, 0.0, 0, "LARGEST 0"},
      {"a negative difference counts by its size", {1, -2, 3}, {1, 0.5, 3.5}, 3, 2.5, 1, "LARGEST 2.500E+00 AT 1"},
      {"the first of two equal ones", {0, 1, 0, 1}, {0, 0, 0, 0}, 4, 1.0, 1, "LARGEST 1.000E+00 AT 1"},
      {"samples past the length are not the signal's", {0, 0, 9}, {0, 0.25, 0}, 2, 0.25, 1, "LARGEST 2.500E-01 AT 1"},
      {"no number and infinity are passed over", {nan, inf, 1}, {0, 0, 0.75}, 3, 0.25, 2, "LARGEST 2.500E-01 AT 2"},
      {"no samples", {}, {}, 0, 0.0, 0, "LARGEST 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppState app;
    init_state(app);
    std::fill(std::begin(app.decomposition.signal), std::end(app.decomposition.signal), 0.0);
    std::fill(std::begin(app.reconstruction.signal), std::end(app.reconstruction.signal), 0.0);
    std::copy(c.input.begin(), c.input.end(), app.decomposition.signal);
    std::copy(c.output.begin(), c.output.end(), app.reconstruction.signal);
    app.signal_length = c.length;
    const SignalDifference d = signal_difference(app);
    EXPECT_EQ(d.largest, c.largest);
    EXPECT_EQ(d.at, c.at);
    EXPECT_EQ(largest_difference_text(d), c.text);
  }
}

// NumPy's max |input - output| for these pairs (tests/lesson_reference.py's
// roundtrip on the start sine, three levels), and where it lies: with two taps at
// 64 and at 264, a period of the sine apart and equal to rounding.
TEST(SignalDifference, IsWhatNumPyFindsForTheMismatches) {
  open_headless(adapter_vga);
  struct Case {
    const char* what;
    double alpha, beta, largest;
    std::vector<int16_t> at;
  };
  const Case cases[] = {
      {"four taps", 1.0471975511966, 0.0, 1.0862833926796294, {311}},
      {"two taps", 0.0, 0.0, 1.5948647999111798, {64, 264}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AppState app = start_sine_rebuilt_with(c.alpha, c.beta);
    const SignalDifference d = signal_difference(app);
    EXPECT_NEAR(d.largest, c.largest, 1e-12);
    EXPECT_NE(std::find(c.at.begin(), c.at.end(), d.at), c.at.end()) << d.at;
    EXPECT_EQ(difference_log_line(app).rfind("difference ", 0), 0u);
    EXPECT_NEAR(std::stod(difference_log_line(app).substr(11)), c.largest, 1e-12);
  }
  // The same wavelet rebuilds the input to rounding.
  EXPECT_LT(signal_difference(start_sine_rebuilt_with(1.3598037324418, -0.7821063847444)).largest, 1e-14);
}

std::vector<uint8_t> pixels_of(const WaveletView& view) {
  const Framebuffer f = view.frame();
  return {f.pixels, f.pixels + static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height)};
}

// The four-tap output lags the input: both curves stand where their samples put
// them on the one scale, apart over much of the width, and the difference's box
// is captioned with NumPy's figure.
TEST(SignalsPage, DrawsTheInputAndTheLateOutputApart) {
  for (const int16_t adapter : {adapter_vga, adapter_ega_mono, adapter_hercules, adapter_cga}) {
    SCOPED_TRACE(adapter);
    open_headless(adapter);
    std::vector<std::string> texts;
    ScreenTextWatch watch;
    watch.drawn = [&](const ClipRect&, const char* t) { texts.push_back(t); };
    machine_watch_target_texts(watch);
    const AppState app = start_sine_rebuilt_with(1.0471975511966, 0.0);
    const int width = headless_screen_width(), height = headless_screen_height();
    WaveletView view(width, height);
    view.draw(app, {.page = ViewPage::signals});
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("INPUT AND OUTPUT"));
    EXPECT_TRUE(has("INPUT - OUTPUT ON ITS OWN SCALE, LARGEST 1.086E+00 AT 311"));
    EXPECT_TRUE(has("311"));

    // The box and scale the page gives the signals: rows under the caption, zero
    // in their middle, the larger peak of the two at their edges.
    const std::vector<uint8_t> shown = pixels_of(view);
    const int top = 10 + 8 + 4, bottom = 10 + (height - 10) * 55 / 100 - 2;
    const double zero = (top + bottom) / 2.0;
    const double* in = app.decomposition.signal;
    const double* out = app.reconstruction.signal;
    const double peak = std::max(peak_magnitude(in, app.signal_length), peak_magnitude(out, app.signal_length));
    const int columns = width - 2;
    auto row_of = [&](const double* values, int column) {
      const double at = column * (app.signal_length - 1.0) / (columns - 1);
      return static_cast<int>(std::lround(zero - values[std::lround(at)] * (bottom - top) / 2.0 / peak));
    };
    auto lit = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * width + x] != 0; };
    int apart = 0;
    for (int c = 0; c + 1 < columns; ++c) {
      const int x = 1 + c;
      ASSERT_TRUE(lit(x, row_of(in, c))) << "input at column " << c;
      if ((c / 3) % 2 == 0) {
        ASSERT_TRUE(lit(x, row_of(out, c))) << "output at column " << c;
      }
      apart += std::abs(row_of(in, c) - row_of(out, c)) > 3;
    }
    EXPECT_GT(apart, columns / 4) << "the output's delay does not show";
  }
}

// The page is drawn from the state alone: after another E it shows the new
// output, and the first page is what it was.
TEST(SignalsPage, FollowsTheOutputAndLeavesTheFirstPageAlone) {
  open_headless(adapter_cga);
  WaveletView view(headless_screen_width(), headless_screen_height());
  const AppState same = start_sine_rebuilt_with(1.3598037324418, -0.7821063847444);
  const AppState late = start_sine_rebuilt_with(1.0471975511966, 0.0);
  view.draw(late);
  const std::vector<uint8_t> first = pixels_of(view);
  view.draw(same, {.page = ViewPage::signals});
  const std::vector<uint8_t> matched = pixels_of(view);
  view.draw(late, {.page = ViewPage::signals});
  EXPECT_NE(pixels_of(view), matched);
  EXPECT_NE(pixels_of(view), first);
  view.draw(late);
  EXPECT_EQ(pixels_of(view), first);
}

}  // namespace
