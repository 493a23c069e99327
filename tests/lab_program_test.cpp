// The lab's commands run against the real program, as wavedemo-play runs them:
// the keys they type reach their field from any mode without a refusal, and what
// the program then holds matches PyWavelets and NumPy (tests/lab_reference.py).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/wavelet.h"
#include "files/coef_format.h"
#include "files/signal_format.h"
#include "files_test_dir.h"
#include "lab/formula.h"
#include "lab_support.h"
#include "waveview/energy_column.h"

namespace {

std::string exact(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string coefficients_text(const double w[6]) {
  std::string s;
  for (int k = 0; k < 6; ++k) s += exact(w[k]) + " ";
  return s;
}

// From help pages, the table, a scrolled view or the other side, the keys reach
// both sides' fields without one beep, and the side and the page are left as the
// lab found them but for the parameter page; the typed angles design PyWavelets'
// filters, shifted to the place the engine gives them.
TEST(LabProgram, NamedWaveletsFromAnyModeDesignPyWaveletsFilters) {
  TestDirectory dir;
  const Reference pywt = lab_reference("wavelets");
  const struct {
    const char* name;
    int16_t first_index;
  } wavelets[] = {{"haar", 2}, {"d4", 1}, {"d6", 0}, {"c6", 0}};
  const struct {
    const char* keys;
    Side side;
  } starts[] = {
      {"", Side::decomposition},           {"M", Side::decomposition},
      {"{F1}V{PgDn}", Side::decomposition}, {"{PgDn}{PgDn}{PgDn}", Side::decomposition},
      {"T", Side::reconstruction},          {"{F1}T{PgDn}V{Down}", Side::reconstruction},
  };
  for (const auto& w : wavelets) {
    const std::vector<double>& expected = pywt[w.name];
    ASSERT_EQ(expected.size(), w.first_index == 0 ? 6u : w.first_index == 1 ? 4u : 2u);
    for (const auto& start : starts) {
      const std::string script = std::string(start.keys) + "{lab wavelet " + w.name + " both}";
      bool checked = false;
      run_lab_script(script, [&](const AppState& app) {
        checked = true;
        EXPECT_EQ(app.side, start.side) << script;
        EXPECT_EQ(app.help_page, 0);
        EXPECT_EQ(app.top_level, 0);
        EXPECT_FALSE(app.table_active);
        for (const TransformSide* side : {&app.decomposition, &app.reconstruction})
          for (int16_t k = 0; k < 6; ++k) {
            const int16_t tap = static_cast<int16_t>(k - w.first_index);
            const double want = tap >= 0 && tap < static_cast<int16_t>(expected.size()) ? expected[tap] : 0.0;
            EXPECT_NEAR(side->wavelet[k], want, 1e-12) << script << " coefficient " << k;
          }
      });
      EXPECT_TRUE(checked);
      EXPECT_EQ(headless_log().find("beep"), std::string::npos) << script << " was refused a key";
    }
  }
}

TEST(LabProgram, WaveletOfOneSideLeavesTheOther) {
  TestDirectory dir;
  run_lab_script("{F1}T{lab wavelet d4}", [](const AppState& app) {
    EXPECT_EQ(app.side, Side::reconstruction);
    EXPECT_NEAR(app.reconstruction.alpha, 1.0471975511966, 1e-15);
    EXPECT_EQ(app.decomposition.alpha, 0.0);
    EXPECT_EQ(app.decomposition.filter_length, 2);
  });
}

struct ThresholdCase {
  const char* signal;  // an example's file name, or a formula for {lab signal}
  int16_t length, levels;
  const char* wavelet;
  const char* mode;
  const char* value;
  int16_t finest;
};

// A noisy recording, a step, a chirp and signals from formulas; hard, soft and
// universal; every level or the finest few. For lengths that are multiples of
// 2^L, E after R rebuilds exactly what PyWavelets rebuilds from the same
// thresholded coefficients.
const ThresholdCase threshold_cases[] = {
    {"noisy.txt", 312, 3, "d6", "soft", "universal", 0},
    {"noisy.txt", 312, 3, "haar", "hard", "universal", 0},
    {"noisy.txt", 312, 3, "d4", "soft", "0.05", 2},
    {"step.txt", 128, 4, "d6", "hard", "0.1", 0},
    {"chirp.txt", 256, 5, "c6", "soft", "0.2", 3},
    {"sin(2*pi*3*t) + 0.3*noise(4)", 256, 6, "d6", "soft", "universal", 1},
    {"sign(sin(2*pi*2*t)) + 0.2*noise(8)", 64, 2, "c6", "hard", "universal", 0},
    // Not a multiple of 2^L: the file's entries still follow PyWavelets'.
    {"exp(-20*(t-0.5)^2) + 0.1*noise(2)", 300, 3, "d6", "soft", "universal", 0},
    {"t*t", 312, 4, "d4", "hard", "0.001", 0},
};

TEST(LabProgram, ThresholdsMatchPyWavelets) {
  for (const ThresholdCase& c : threshold_cases) {
    TestDirectory dir;
    const std::string what = std::string(c.signal) + " " + c.mode + " " + c.value;
    std::string script = "{F1}";
    if (c.levels != 3) script += std::string("L") + char('0' + c.levels) + "{Enter}";
    script += std::string("{lab wavelet ") + c.wavelet + " both}";
    const bool example = std::string(c.signal).ends_with(".txt");
    if (example) {
      std::filesystem::copy_file(std::string(WAVEDEMO_SOURCE_DIR) + "/examples/" + c.signal, c.signal);
      script += std::string("I") + c.signal + "{Enter}";
    } else {
      script += std::string("{lab signal ") + c.signal + " " + std::to_string(c.length) + "}";
    }
    script += std::string("E{lab threshold ") + c.mode + " " + c.value;
    if (c.finest > 0) script += " finest " + std::to_string(c.finest);
    script += "}E";

    double mse = -1.0, designed[6] = {};
    const LabScriptRun run = run_lab_script(script, [&](const AppState& app) {
      EXPECT_EQ(app.signal_length, c.length) << what;
      mse = app.signal_mse;
      std::copy(app.decomposition.wavelet, app.decomposition.wavelet + 6, designed);
    });
    ASSERT_FALSE(run.messages.empty());
    EXPECT_NE(run.messages.back().find("KEPT"), std::string::npos) << what << ": " << run.messages.back();
    EXPECT_EQ(headless_log().find("beep"), std::string::npos) << what << " was refused a key";

    const std::string signal_file = example ? c.signal : "FORMULA.TXT";
    const Reference ref = lab_reference("transform " + (dir.path() / signal_file).string() + " " +
                                        std::to_string(c.levels) + " " + c.mode + " " + c.value + " " +
                                        std::to_string(c.finest) + " " + coefficients_text(designed));
    CoefFileData file;
    ASSERT_TRUE(parse_coef_file(file_text("THRESH.TXT"), file)) << what;
    for (int16_t i = 0; i < c.levels; ++i) {
      const std::vector<double>& want = ref["detail" + std::to_string(i)];
      double peak = 0.0;
      for (double v : want) peak = std::max(peak, std::fabs(v));
      for (int16_t j = 0; j < band_entries(c.length, i); ++j) {
        const double expected = j < static_cast<int16_t>(want.size()) ? want[j] : 0.0;
        // The file holds 15 digits.
        EXPECT_NEAR(file.detail[i][j], expected, 1e-14 * std::max(peak, 1.0)) << what << " level " << i << " entry " << j;
      }
    }
    if (c.length % (1 << c.levels) == 0) {
      EXPECT_NEAR(mse, ref["mse"][0], 1e-12 * ref["mse"][0]) << what;
    }
  }
}

// The file carries the reconstruction side's own angles, so that R keeps its
// wavelet; refused commands write nothing and type nothing.
TEST(LabProgram, ThresholdKeepsTheReconstructionWaveletAndNeedsCoefficients) {
  TestDirectory dir;
  LabScriptRun run = run_lab_script("{F1}{lab threshold soft universal}", nullptr);
  EXPECT_EQ(run.messages.at(0), "THE DECOMPOSITION SIDE HOLDS NO COEFFICIENTS: PRESS E THERE FIRST");
  EXPECT_FALSE(std::filesystem::exists("THRESH.TXT"));

  std::filesystem::create_directory("H.TXT");
  run = run_lab_script("{F1}{lab wavelet d6}TA.3{Enter}B.7{Enter}TE{lab threshold hard 0.01 to H.TXT}",
                       [](const AppState& app) {
                         EXPECT_EQ(app.side, Side::decomposition);
                         EXPECT_STREQ(app.reconstruction.coef_name, "");
                       });
  EXPECT_NE(run.messages.back().find("CANNOT WRITE H.TXT"), std::string::npos) << run.messages.back();
  std::filesystem::remove("H.TXT");
  run = run_lab_script("{F1}{lab wavelet d6}TA.3{Enter}B.7{Enter}TE{lab threshold hard 0.01 to h.txt}",
                       [](const AppState& app) {
                         EXPECT_EQ(app.side, Side::reconstruction);
                         EXPECT_EQ(app.reconstruction.alpha, 0.3);
                         EXPECT_EQ(app.reconstruction.beta, 0.7);
                         EXPECT_STREQ(app.reconstruction.coef_name, "H.TXT");
                       });
  CoefFileData file;
  ASSERT_TRUE(parse_coef_file(file_text("H.TXT"), file));
  EXPECT_EQ(file.alpha, 0.3);
  EXPECT_EQ(file.beta, 0.7);
}

// Samples near the largest double overflow when thresholded: R would refuse the
// file, so it is not written and nothing is typed.
TEST(LabProgram, ThresholdThatOverflowsWritesNothing) {
  TestDirectory dir;
  std::string huge;
  for (int k = 0; k < 16; ++k) huge += k == 0 ? "1.7e308,-1.7e308" : ",1.7e308,-1.7e308";
  for (const char* value : {"1", "universal"}) {
    const LabScriptRun run = run_lab_script("{F1}{lab samples " + huge + "}E{lab threshold soft " + value + "}",
                                            [](const AppState& app) {
                                              EXPECT_EQ(app.side, Side::decomposition);
                                              EXPECT_STREQ(app.reconstruction.coef_name, "");
                                            });
    EXPECT_NE(run.messages.at(1).find("SOFT THRESHOLD "), std::string::npos) << run.messages.at(1);
    EXPECT_NE(run.messages.at(1).find(" OVERFLOWS: 15 VALUES OF THRESH.TXT WOULD BE NO FINITE NUMBER"),
              std::string::npos)
        << value << ": " << run.messages.at(1);
    EXPECT_FALSE(std::filesystem::exists("THRESH.TXT")) << value;
  }
}

// The view's energies against NumPy's sums: of PyWavelets' coefficients where
// the pyramid keeps every output of the convolution, and of the coefficients W
// writes where it does not (an odd count on the way down), whose sum then falls
// short of the signal's energy.
TEST(LabProgram, EnergyPerLevelMatchesNumPy) {
  const struct {
    int16_t levels;
    const char* wavelet;
    bool keeps_all;
  } cases[] = {{3, "d6", true}, {3, "haar", true}, {3, "c6", true}, {4, "d6", false}, {6, "c6", false}};
  for (const auto& c : cases) {
    TestDirectory dir;
    std::filesystem::copy_file(std::string(WAVEDEMO_SOURCE_DIR) + "/examples/noisy.txt", "NOISY.TXT");
    std::string script = "{F1}";
    if (c.levels != 3) script += std::string("L") + char('0' + c.levels) + "{Enter}";
    script += std::string("{lab wavelet ") + c.wavelet + "}INOISY.TXT{Enter}EWPYRAMID.TXT{Enter}";
    LevelEnergy energy;
    double designed[6] = {};
    run_lab_script(script, [&](const AppState& app) {
      energy = current_side_energy(app);
      std::copy(app.decomposition.wavelet, app.decomposition.wavelet + 6, designed);
    });
    const Reference ref = c.keeps_all ? lab_reference("transform NOISY.TXT " + std::to_string(c.levels) +
                                                      " hard 0 0 " + coefficients_text(designed))
                                      : lab_reference("energy NOISY.TXT PYRAMID.TXT");
    const std::vector<double>& want = ref["energy"];
    ASSERT_EQ(want.size(), static_cast<std::size_t>(c.levels + 2));
    // W's file holds 15 digits.
    const double within = c.keeps_all ? 1e-12 : 1e-13;
    for (int16_t i = 0; i < c.levels; ++i) EXPECT_NEAR(energy.detail[i], want[i], within * want[i]) << i;
    EXPECT_NEAR(energy.approximation, want[c.levels], within * want[c.levels]);
    EXPECT_NEAR(energy.signal, want[c.levels + 1], within * want[c.levels + 1]);
    if (c.keeps_all) {
      EXPECT_NEAR(energy.total / energy.signal, 1.0, 1e-12) << c.wavelet;
    } else {
      EXPECT_LT(energy.total / energy.signal, 1.0 - 1e-6) << c.wavelet << " " << c.levels;
      EXPECT_GT(energy.total / energy.signal, 0.99) << c.wavelet << " " << c.levels;
    }
  }
}

// A formula's samples reach the decomposition side through FORMULA.TXT (or the
// name given) and I; a formula that fails, or too short a signal, writes nothing.
TEST(LabProgram, SignalFromAFormulaIsReadWithI) {
  TestDirectory dir;
  const char* formula = "sin(2*pi*5*t) + 0.25*noise(11)";
  const SampledSignal expected = sample_formula(formula, 200);
  ASSERT_FALSE(expected.error);
  run_lab_script(std::string("{F1}T{PgDn}{lab signal ") + formula + " 200 to WAVE.TXT}", [&](const AppState& app) {
    EXPECT_EQ(app.side, Side::decomposition);
    EXPECT_EQ(app.signal_length, 200);
    EXPECT_STREQ(app.decomposition.signal_name, "WAVE.TXT");
    for (int n = 0; n < 200; ++n)
      EXPECT_NEAR(app.decomposition.signal[n], expected.samples[static_cast<std::size_t>(n)], 1e-14) << n;
  });
  EXPECT_TRUE(std::filesystem::exists("WAVE.TXT"));
  EXPECT_FALSE(std::filesystem::exists("FORMULA.TXT"));

  const struct {
    const char* command;
    const char* says;
  } refused[] = {
      {"signal 1/(n-5) 64", "sample 5 is infinite"},
      {"signal t 4", "4 SAMPLES ARE TOO FEW FOR 3 LEVELS: LOWER L FIRST"},
      {"samples 1,2,3,4,5,6,7", "7 SAMPLES ARE TOO FEW FOR 3 LEVELS: LOWER L FIRST"},
  };
  for (const auto& r : refused) {
    const LabScriptRun run = run_lab_script(std::string("{F1}{lab ") + r.command + "}", [](const AppState& app) {
      EXPECT_EQ(app.signal_length, 312);
    });
    EXPECT_EQ(run.messages.at(0), r.says) << r.command;
    EXPECT_FALSE(std::filesystem::exists("FORMULA.TXT")) << r.command;
  }
  // One that does not read is refused before anything runs, placed in its script.
  const std::optional<ScriptError> unread = check_script("{F1}{lab signal sin(t}");
  ASSERT_TRUE(unread);
  EXPECT_EQ(unread->line, 1);
  EXPECT_EQ(unread->message, "the '(' at column 20 is not closed");
}

// A side named: reached with T and left again; drawn samples read with I.
TEST(LabProgram, NamedSideAndDrawnSamples) {
  TestDirectory dir;
  run_lab_script("{F1}{lab wavelet d4 reconstruction}{lab wavelet c6 decomposition}", [](const AppState& app) {
    EXPECT_EQ(app.side, Side::decomposition);
    EXPECT_NEAR(app.reconstruction.alpha, 1.0471975511966, 1e-15);
    EXPECT_NEAR(app.decomposition.alpha, 1.1467652873042, 1e-15);
  });
  EXPECT_EQ(headless_log().find("beep"), std::string::npos);
  run_lab_script("{F1}T{lab samples 0,.5,1,.5,0,-.5,-1,-.5}", [](const AppState& app) {
    EXPECT_EQ(app.signal_length, 8);
    EXPECT_STREQ(app.decomposition.signal_name, "DRAWN.TXT");
    EXPECT_EQ(app.decomposition.signal[2], 1.0);
    EXPECT_EQ(app.decomposition.signal[6], -1.0);
  });
}

// A lab command that arrives while a value is being typed waits for nothing and
// types nothing: the entry's own keys decide it.
TEST(LabProgram, NothingRunsWhileAValueIsTyped) {
  TestDirectory dir;
  const LabScriptRun run = run_lab_script("{F1}A{lab wavelet d4}.5{Enter}", [](const AppState& app) {
    EXPECT_EQ(app.decomposition.alpha, 0.5);
    EXPECT_EQ(app.decomposition.beta, 0.0);
  });
  EXPECT_NE(run.messages.at(0).find("FINISH THE ENTRY FIRST"), std::string::npos);
}

}  // namespace
