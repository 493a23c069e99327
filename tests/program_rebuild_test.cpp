// E on the reconstruction side gives the same output, rebuilt approximations and
// error whatever ran before it, zero where its levels do not reach, and says so.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/adapter_names.h"
#include "platform/headless/headless_backend.h"
#include "program/view_commands.h"
#include "program_support.h"
#include "state/app_state.h"

namespace {

struct Rebuilt {
  std::vector<double> signal, approximations;
  double mse = 0.0;
  std::string log;
};

// Everything a reconstruction writes, and the log it gave.
Rebuilt rebuild(AppState& app) {
  headless_clear_log();
  execute_transform(app);
  Rebuilt r;
  r.log = headless_log();
  r.signal.assign(std::begin(app.reconstruction.signal), std::end(app.reconstruction.signal));
  for (int16_t i = 0; i < app.levels; ++i) {
    const std::span<double> a = app.reconstruction.pyramid.approximation(i);
    r.approximations.insert(r.approximations.end(), a.begin(), a.end());
  }
  r.mse = app.signal_mse;
  return r;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

void set_angles(AppState& app, TransformSide& side, double alpha, double beta) {
  side.alpha = alpha;
  side.beta = beta;
  redesign_side(app, side);
}

// The start sine cut to n samples, decomposed at `levels`, copied to the other side.
void prepare(AppState& app, int16_t n, int16_t levels) {
  init_state(app);
  app.signal_length = n;
  app.levels = levels;
  clear_input_after_samples(app);
  replace_pyramids(app, n, levels);
  execute_transform(app);
  app.side = Side::reconstruction;
  copy_other_side(app);
}

struct Angles {
  double alpha, beta;
};
constexpr Angles two_taps{0.0, 0.0}, six_taps{0.3, 0.7};

TEST(Rebuild, DependsOnTheStateAlone) {
  headless_install(adapter_vga);
  AppState app;
  for (const int16_t n : {int16_t{312}, int16_t{311}, int16_t{300}, int16_t{256}, int16_t{100}}) {
    for (int16_t levels = 1; levels <= 6 && (n >> levels) >= 1; ++levels) {
      for (const auto& [measured, between] : {std::pair{two_taps, six_taps}, std::pair{six_taps, two_taps}}) {
        SCOPED_TRACE(testing::Message() << "N " << n << " levels " << levels << " alpha " << measured.alpha);
        prepare(app, n, levels);
        set_angles(app, app.reconstruction, measured.alpha, measured.beta);
        const Rebuilt first = rebuild(app);
        set_angles(app, app.reconstruction, between.alpha, between.beta);
        rebuild(app);
        set_angles(app, app.reconstruction, measured.alpha, measured.beta);
        const Rebuilt again = rebuild(app);
        EXPECT_TRUE(same_bits(first.signal, again.signal));
        EXPECT_TRUE(same_bits(first.approximations, again.approximations));
        EXPECT_EQ(std::memcmp(&first.mse, &again.mse, sizeof(double)), 0) << first.mse << " then " << again.mse;
        EXPECT_EQ(first.log, again.log);
        EXPECT_EQ(first.log.find("beep"), std::string::npos) << "the note comes without a sound";
      }
    }
  }
}

// Samples beyond the coarsest count's reach are 0.0 after E, also after an earlier
// E at fewer levels had written them, and the note names what was written.
TEST(Rebuild, UnwrittenSamplesAreZeroAndNamed) {
  headless_install(adapter_vga);
  struct Case {
    int16_t n, levels;
    Angles angles;
    int16_t written;  // samples of the signal written, tail included
    const char* note;
  };
  const Case cases[] = {
      {312, 4, two_taps, 305, "E REBUILT SAMPLES 0 TO 304 OF 312: SEE LEVELS AND LENGTH"},
      {312, 4, six_taps, 309, "E REBUILT SAMPLES 0 TO 308 OF 312: SEE LEVELS AND LENGTH"},
      {312, 6, two_taps, 257, "E REBUILT SAMPLES 0 TO 256 OF 312: SEE LEVELS AND LENGTH"},
      {300, 3, two_taps, 297, "E REBUILT SAMPLES 0 TO 296 OF 300: SEE LEVELS AND LENGTH"},
      {100, 6, six_taps, 69, "E REBUILT SAMPLES 0 TO 68 OF 100: SEE LEVELS AND LENGTH"},
      {311, 1, two_taps, 311, nullptr},
      {312, 3, six_taps, 317, nullptr},
      {256, 6, two_taps, 257, nullptr},
  };
  AppState app;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "N " << c.n << " levels " << c.levels << " alpha " << c.angles.alpha);
    // First a six-tap rebuild at one level, which writes every sample and every
    // entry, then the case itself on the same coefficients' shape.
    prepare(app, c.n, 1);
    set_angles(app, app.reconstruction, six_taps.alpha, six_taps.beta);
    rebuild(app);
    const std::vector<double> earlier(std::begin(app.reconstruction.signal), std::end(app.reconstruction.signal));
    app.levels = c.levels;
    replace_pyramids(app, c.n, c.levels);
    app.side = Side::decomposition;
    execute_transform(app);
    app.side = Side::reconstruction;
    copy_other_side(app);
    set_angles(app, app.reconstruction, c.angles.alpha, c.angles.beta);
    const Rebuilt r = rebuild(app);
    for (int16_t j = c.written; j < signal_capacity; ++j) EXPECT_EQ(r.signal[j], 0.0) << "sample " << j;
    if (c.written < c.n) {
      EXPECT_NE(r.signal[c.written - 1], 0.0);
      EXPECT_NE(earlier[c.n - 1], 0.0) << "the earlier run wrote the last sample";
    }
    const std::string expected = c.note ? std::string("note \"") + c.note + "\"\n" : "";
    EXPECT_EQ(r.log, expected);
  }
}

// The finer approximations a rebuild does not reach are zero too: a six-tap E
// fills level 1's entry 77 at 312 samples and 4 levels, a two-tap E does not.
TEST(Rebuild, UnwrittenApproximationEntriesAreZero) {
  headless_install(adapter_vga);
  AppState app;
  prepare(app, 312, 4);
  set_angles(app, app.reconstruction, six_taps.alpha, six_taps.beta);
  rebuild(app);
  ASSERT_NE(app.reconstruction.pyramid.approximation(1)[77], 0.0);
  set_angles(app, app.reconstruction, two_taps.alpha, two_taps.beta);
  rebuild(app);
  const std::span<double> level1 = app.reconstruction.pyramid.approximation(1);
  // Level 2 is rebuilt with 19 coefficients doubled, 38: two taps write 77 entries of level 1.
  for (std::size_t j = 77; j < level1.size(); ++j) EXPECT_EQ(level1[j], 0.0) << "entry " << j;
  EXPECT_NE(level1[76], 0.0);
}

}  // namespace
