#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display/panel.h"
#include "display_support.h"
#include "state/app_state.h"

namespace {

using namespace display_test;

class PanelTest : public ::testing::TestWithParam<int16_t> {
 protected:
  AppState app;
  void SetUp() override {
    start_machine(GetParam(), app.layout);
    init_state(app);
    headless_clear_log();
  }
};

// Which values the parameter page shows, and to how many digits; where they
// stand is what the golden pictures and the recorded corpus check.
std::vector<std::string> texts_drawn() {
  std::vector<std::string> texts;
  for (const DrawnText& t : drawn_texts()) texts.push_back(t.text);
  return texts;
}

bool shows(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_P(PanelTest, ParameterPageShowsTheCurrentSidesValues) {
  app.help_page = 0;
  app.signal_mse = 0.0123456789012;
  app.signal_length = 256;
  TransformSide& dec = app.decomposition;
  dec.alpha = 1.2345678901234567;
  dec.beta = -0.5;
  redesign_side(app, dec);
  std::strcpy(dec.signal_name, "SINE.DAT");
  std::strcpy(dec.coef_name, "C.COF");
  std::strcpy(app.reconstruction.signal_name, "OTHER");
  std::strcpy(app.reconstruction.coef_name, "IN.COF");
  draw_panel(app);
  std::vector<std::string> texts = texts_drawn();
  char wavelet[32];
  for (int i = 0; i < 6; ++i) {
    std::snprintf(wavelet, sizeof wavelet, "%.10g", dec.wavelet[i]);
    EXPECT_TRUE(shows(texts, wavelet)) << wavelet;
  }
  for (const char* text : {"DECOMPOSITION", "SIG. IN:", "SINE.DAT", "COF. OUT:", "C.COF", "256", "1.23456789012346",
                           "-0.5", "3", "0.0123456789"})
    EXPECT_TRUE(shows(texts, text)) << text;
  for (const char* text : {"OTHER", "IN.COF", "RECONSTRUCTION"}) EXPECT_FALSE(shows(texts, text)) << text;

  // The reconstruction side at its start: alpha, beta and the error of 0 show
  // as 0, and its signal name was never set.
  app.side = Side::reconstruction;
  std::strcpy(app.reconstruction.signal_name, "");
  headless_clear_log();
  draw_panel(app);
  texts = texts_drawn();
  for (const char* text : {"RECONSTRUCTION", "SIG. OUT:", "COF. IN:", "IN.COF", "0"})
    EXPECT_TRUE(shows(texts, text)) << text;
  for (const char* text : {"SINE.DAT", "C.COF", "1.23456789012346", "-0.5"}) EXPECT_FALSE(shows(texts, text)) << text;
}

TEST_P(PanelTest, RedrawLeavesNoTraceOfTheOtherPage) {
  app.help_page = 0;
  draw_panel(app);
  const std::vector<uint8_t> parameters_only = screen_rows(0, app.layout.band_height);

  start_machine(GetParam(), app.layout);
  bar(0, app.layout.band_height, 639, app.layout.band_height);  // a row of the band below
  app.help_page = 2;
  draw_panel(app);
  app.help_page = 0;
  draw_panel(app);
  std::vector<uint8_t> after_help = screen_rows(0, app.layout.band_height);
  // The clear keeps to the top band: the first row of the band below stays.
  const std::size_t next_band = static_cast<std::size_t>(app.layout.band_height) * 640;
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(after_help[next_band + x], 15) << x;
    after_help[next_band + x] = 0;
  }
  EXPECT_EQ(after_help, parameters_only);
}

INSTANTIATE_TEST_SUITE_P(Adapters, PanelTest, ::testing::Values(adapter_cga, adapter_vga),
                         [](const auto& instance) { return std::string(adapter_name(instance.param)); });

}  // namespace
