#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/panel.h"
#include "display_support.h"
#include "state/app_state.h"

namespace {

using namespace display_test;

class PanelTest : public ::testing::TestWithParam<int16_t> {
 protected:
  void SetUp() override {
    start_machine(GetParam());
    init_state();
    headless_clear_log();
  }
  int row(int r) const { return layout.panel_row[r]; }
  DrawnText title() const { return {128, row(0), "WAVELET TRANSFORM DEMO"}; }
};

TEST_P(PanelTest, HelpPages) {
  const std::vector<DrawnText> page_1 = {
      title(),
      {328, row(0), "SIGNAL I/O - (I)NPUT READ  (O)UTPUT WRITE"},
      {328, row(3), "TRANSFORM OPERATIONS - SET: (L)EVELS"},
      {328, row(4), "(T)OGGLE DECOMP/RECON  (E)XECUTE"},
      {328, row(6), "F1 - HELP TOGGLE   (M)ORE HELP..."},
      {328, row(7), "PGUP/PGDN - SCROLL   ESC - EXIT PROGRAM"},
  };
  const std::vector<DrawnText> page_2 = {
      title(),
      {328, row(0), "WAVELET COEFFICIENTS - SET: (A)LPHA  (B)ETA"},
      {328, row(1), "a - f: WAVELET COEFFICIENTS"},
      {328, row(3), "EXPANSION COEFFICIENTS - (C)OPY"},
      {328, row(4), "(P)RUNE  (R)EAD  (V)IEW  (W)RITE (Z)ERO"},
      {328, row(6), "F1 - HELP TOGGLE   (M)ORE HELP..."},
      {328, row(7), "PGUP/PGDN - SCROLL   ESC - EXIT PROGRAM"},
  };
  for (int16_t mode : {0, 1}) {
    app.recon_mode = mode;
    app.help_page = 1;
    headless_clear_log();
    draw_panel();
    EXPECT_EQ(drawn_texts(), page_1);
    app.help_page = 2;
    headless_clear_log();
    draw_panel();
    EXPECT_EQ(drawn_texts(), page_2);
  }
  app.help_page = 3;
  headless_clear_log();
  draw_panel();
  EXPECT_EQ(drawn_texts(), std::vector<DrawnText>{title()});
}

TEST_P(PanelTest, ParameterPageOfTheDecompositionSide) {
  app.help_page = 0;
  app.signal_mse = 0.0123456789012;
  app.signal_length = 256;
  TransformSide& dec = app.decomposition;
  dec.alpha = 1.2345678901234567;
  dec.beta = -0.5;
  redesign_side(dec);
  std::strcpy(dec.signal_name, "SINE.DAT");
  std::strcpy(dec.coef_name, "C.COF");
  std::strcpy(app.reconstruction.signal_name, "OTHER");
  draw_panel();

  char wavelet[6][32];
  for (int i = 0; i < 6; ++i) std::snprintf(wavelet[i], sizeof wavelet[i], "%.10g", dec.wavelet[i]);
  const std::vector<DrawnText> expected = {
      title(),
      {328, row(2), "LENGTH:"}, {328, row(4), "ALPHA:"}, {328, row(5), "BETA:"}, {328, row(6), "LEVELS:"},
      {512, row(0), "a:"}, {512, row(1), "b:"}, {512, row(2), "c:"},
      {512, row(3), "d:"}, {512, row(4), "e:"}, {512, row(5), "f:"},
      {424, row(6), "SIGNAL MSE:"},
      {384, row(2), "256"}, {376, row(4), "1.23456789012346"}, {368, row(5), "-0.5"}, {384, row(6), "3"},
      {528, row(0), wavelet[0]}, {528, row(1), wavelet[1]}, {528, row(2), wavelet[2]},
      {528, row(3), wavelet[3]}, {528, row(4), wavelet[4]}, {528, row(5), wavelet[5]},
      {504, row(6), "0.0123456789"},
      {328, row(0), "DECOMPOSITION"},
      {328, row(1), "SIG. IN:"}, {384, row(1), "SINE.DAT"},
      {328, row(3), "COF. OUT:"}, {392, row(3), "C.COF"},
  };
  EXPECT_EQ(drawn_texts(), expected);
}

TEST_P(PanelTest, ParameterPageOfTheReconstructionSideAtStart) {
  app.help_page = 0;
  app.recon_mode = 1;
  std::strcpy(app.reconstruction.coef_name, "IN.COF");
  draw_panel();
  const std::vector<DrawnText> texts = drawn_texts();
  const std::vector<DrawnText> values(texts.begin() + 12, texts.end());
  // Alpha, beta and the error of 0 show as 0; the signal name was never set.
  const std::vector<DrawnText> expected = {
      {384, row(2), "312"}, {376, row(4), "0"}, {368, row(5), "0"}, {384, row(6), "3"},
      {528, row(0), "0"}, {528, row(1), "0"}, {528, row(2), "1"},
      {528, row(3), "1"}, {528, row(4), "0"}, {528, row(5), "0"},
      {504, row(6), "0"},
      {328, row(0), "RECONSTRUCTION"},
      {328, row(1), "SIG. OUT:"},
      {328, row(3), "COF. IN:"}, {384, row(3), "IN.COF"},
  };
  EXPECT_EQ(values, expected);
}

TEST_P(PanelTest, RedrawLeavesNoTraceOfTheOtherPage) {
  app.help_page = 0;
  draw_panel();
  const std::vector<uint8_t> parameters_only = screen_rows(0, layout.band_height);

  start_machine(GetParam());
  bar(0, layout.band_height, 639, layout.band_height);  // a row of the band below
  app.help_page = 2;
  draw_panel();
  app.help_page = 0;
  draw_panel();
  std::vector<uint8_t> after_help = screen_rows(0, layout.band_height);
  // The clear keeps to the top band: the first row of the band below stays.
  const std::size_t next_band = static_cast<std::size_t>(layout.band_height) * 640;
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(after_help[next_band + x], 15) << x;
    after_help[next_band + x] = 0;
  }
  EXPECT_EQ(after_help, parameters_only);
}

INSTANTIATE_TEST_SUITE_P(Adapters, PanelTest, ::testing::Values(adapter_cga, adapter_vga),
                         [](const auto& info) { return std::string(adapter_name(info.param)); });

}  // namespace
