// The lab's commands run against the real program, as wavedemo-play runs them:
// the keys they type reach their field from any mode without a refusal, and what
// the program then holds matches PyWavelets and NumPy (tests/lab_reference.py).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/wavelet.h"
#include "files/coef_format.h"
#include "files/signal_format.h"
#include "files_test_dir.h"
#include "engine/named_wavelets.h"
#include "lab/angle_text.h"
#include "lab/formula.h"
#include "lab_support.h"
#include "program/number_text.h"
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

// Both sides unless one is named, and the current side stays.
TEST(LabProgram, WaveletSetsBothSidesUnlessOneIsNamed) {
  TestDirectory dir;
  run_lab_script("{F1}T{lab wavelet d4}", [](const AppState& app) {
    EXPECT_EQ(app.side, Side::reconstruction);
    EXPECT_NEAR(app.reconstruction.alpha, 1.0471975511966, 1e-15);
    EXPECT_EQ(app.decomposition.alpha, app.reconstruction.alpha);
    EXPECT_EQ(app.decomposition.filter_length, 4);
  });
  run_lab_script("{F1}T{lab wavelet d4 reconstruction}", [](const AppState& app) {
    EXPECT_EQ(app.side, Side::reconstruction);
    EXPECT_NEAR(app.reconstruction.alpha, 1.0471975511966, 1e-15);
    EXPECT_EQ(app.decomposition.alpha, 0.0);
    EXPECT_EQ(app.decomposition.filter_length, 2);
  });
}

// The natural sequence, the side left unnamed, rebuilds with the wavelet it
// decomposed with; named on one side only, the rebuild is another wavelet's and
// the lab says so.
TEST(LabProgram, WaveletThenThresholdRebuildsWithTheSameWavelet) {
  const auto mse_of = [](const std::string& wavelet, std::vector<std::string>* messages = nullptr) {
    TestDirectory dir;
    double mse = -1.0;
    const LabScriptRun run = run_lab_script("{F1}{lab " + wavelet + "}E{lab threshold soft universal}E",
                                            [&](const AppState& app) { mse = app.signal_mse; });
    if (messages) *messages = run.messages;
    return mse;
  };
  std::vector<std::string> said, said_both, said_one;
  const double plain = mse_of("wavelet d6", &said), both = mse_of("wavelet d6 both", &said_both);
  EXPECT_EQ(plain, both);
  EXPECT_LT(plain, 1e-6);
  EXPECT_EQ(said, said_both);
  for (const std::string& m : said) EXPECT_EQ(m.find("SIDES DIFFER"), std::string::npos) << m;
  EXPECT_EQ(said.at(0), "WAVELET D6 ON BOTH SIDES: ALPHA 1.3598037324418, BETA -.7821063847444");

  const double one = mse_of("wavelet d6 decomposition", &said_one);
  EXPECT_GT(one, 1.0);
  EXPECT_EQ(said_one.at(0),
            "WAVELET D6 ON THE DECOMPOSITION SIDE: ALPHA 1.3598037324418, BETA -.7821063847444; "
            "SIDES DIFFER: E REBUILDS WITH ANOTHER WAVELET");
  EXPECT_TRUE(said_one.at(1).ends_with("E REBUILDS FROM THEM; SIDES DIFFER: E REBUILDS WITH ANOTHER WAVELET"))
      << said_one.at(1);
}

// Whatever the command, and however the sides came to differ (typed by hand, a
// file read with R, a command), its line says so exactly when the wavelets the
// program then holds differ.
TEST(LabProgram, TheLineSaysWhenTheSidesDiffer) {
  const char* scripts[] = {
      "{F1}{lab wavelet c6}",
      "{F1}{lab wavelet c6 reconstruction}",
      "{F1}{lab wavelet c6 reconstruction}{lab wavelet c6 decomposition}",
      "{F1}T{lab wavelet haar decomposition}",
      "{F1}TA.3{Enter}T{lab scale common}",
      "{F1}TA.3{Enter}T{lab map stopband}",
      "{F1}TA.3{Enter}{lab wavelet d4}",
      "{F1}E{lab angles .3 .7}",
      "{F1}E{lab angles .3 .7 both}",
      "{F1}TA.3{Enter}B.7{Enter}{lab angles .3 .7 decomposition}",
      "{F1}T{PgDn}{lab signal t*t 64}",
      // R keeps the reconstruction side's angles: after a hand-typed one, they differ.
      "{F1}TA.3{Enter}TE{lab threshold hard 0.01}",
      "{F1}{lab wavelet d4}E{lab threshold hard 0.01}",
      // A file read with R brings its own angles to the reconstruction side.
      "{F1}A.5{Enter}EWA5.TXT{Enter}{lab wavelet haar}TRA5.TXT{Enter}TE{lab threshold soft .1}",
  };
  for (const char* script : scripts) {
    TestDirectory dir;
    bool differ = false;
    const LabScriptRun run = run_lab_script(script, [&](const AppState& app) {
      differ = !std::equal(app.decomposition.wavelet, app.decomposition.wavelet + 6, app.reconstruction.wavelet);
    });
    ASSERT_FALSE(run.messages.empty()) << script;
    EXPECT_EQ(run.messages.back().ends_with("; SIDES DIFFER: E REBUILDS WITH ANOTHER WAVELET"), differ)
        << script << ": " << run.messages.back();
    EXPECT_EQ(headless_log().find("beep"), std::string::npos) << script << " was refused a key";
  }
}

// The angles are typed as the 15-character fields take them, on the side asked
// for, from any mode, and the side and the page are left as the lab found them.
TEST(LabProgram, AnglesTypeAAndBOnTheSideAsked) {
  const double alpha = 1.3598037324418142, beta = -0.7821063847444014;
  const double typed_alpha = read_decimal(angle_text(alpha).c_str()), typed_beta = read_decimal(angle_text(beta).c_str());
  const struct {
    const char* keys;
    const char* side;
    Side current;
    bool decomposition, reconstruction;  // which sides take the angles
  } cases[] = {
      {"", "", Side::decomposition, true, false},
      {"{F1}V{PgDn}", "", Side::decomposition, true, false},
      {"{PgDn}{PgDn}{PgDn}", "reconstruction", Side::decomposition, false, true},
      {"M", "", Side::decomposition, true, false},
      {"T", "", Side::reconstruction, false, true},
      {"{F1}T{PgDn}V{Down}", "decomposition", Side::reconstruction, true, false},
      {"{F1}E", "both", Side::decomposition, true, true},
  };
  for (const auto& c : cases) {
    TestDirectory dir;
    const std::string script = std::string(c.keys) + "{lab angles 1.3598037324418142 -0.7821063847444014 " + c.side + "}";
    bool checked = false;
    const LabScriptRun run = run_lab_script(script, [&](const AppState& app) {
      checked = true;
      EXPECT_EQ(app.side, c.current) << script;
      EXPECT_EQ(app.help_page, 0);
      EXPECT_EQ(app.top_level, 0);
      EXPECT_FALSE(app.table_active);
      EXPECT_EQ(app.decomposition.alpha, c.decomposition ? typed_alpha : 0.0) << script;
      EXPECT_EQ(app.decomposition.beta, c.decomposition ? typed_beta : 0.0) << script;
      EXPECT_EQ(app.reconstruction.alpha, c.reconstruction ? typed_alpha : 0.0) << script;
      EXPECT_EQ(app.reconstruction.beta, c.reconstruction ? typed_beta : 0.0) << script;
      // The typed angles design the six-tap wavelet with three moments.
      const TransformSide& set = c.decomposition ? app.decomposition : app.reconstruction;
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(set.wavelet[k], find_named_wavelet("d6")->wavelet[k], 1e-13) << k;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(headless_log().find("beep"), std::string::npos) << script << " was refused a key";
    // The panel shows the value as typed.
    const std::string shown = "stroked \"" + angle_text(alpha) + '"';
    EXPECT_NE(headless_log().find(shown), std::string::npos) << script;
    const char* sides = c.decomposition && c.reconstruction ? "BOTH SIDES"
                        : c.decomposition                  ? "THE DECOMPOSITION SIDE"
                                                           : "THE RECONSTRUCTION SIDE";
    EXPECT_TRUE(run.messages.at(0).starts_with("ANGLES ON " + std::string(sides) + ": ALPHA 1.3598037324418, BETA -.7821063847444"))
        << run.messages.at(0);
  }
}

// The map's property goes to the front end, with nothing typed or written.
TEST(LabProgram, MapChangesOnlyWhatTheViewShows) {
  TestDirectory dir;
  const auto app = std::make_unique<AppState>();
  const struct {
    const char* command;
    FamilyProperty property;
    const char* says;
  } cases[] = {
      {"map smoothness", FamilyProperty::smoothness, "THE MAP SHOWS EACH WAVELET'S SMOOTHNESS"},
      {"map stopband", FamilyProperty::stopband, "THE MAP SHOWS EACH WAVELET'S STOPBAND ENERGY"},
      {"map moments", FamilyProperty::moments, "THE MAP SHOWS EACH WAVELET'S DISTANCE TO TWO VANISHING MOMENTS"},
  };
  for (const auto& c : cases) {
    const LabOutcome out = run_lab_command(c.command, *app);
    EXPECT_TRUE(out.done) << c.command;
    EXPECT_EQ(out.map_property, c.property) << c.command;
    EXPECT_FALSE(out.common_scale);
    EXPECT_TRUE(out.keys.empty());
    EXPECT_EQ(out.message, c.says);
  }
  EXPECT_FALSE(run_lab_command("scale common", *app).map_property);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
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
