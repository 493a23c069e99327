// Lab steps in the frame's scripts (a page's link, a lesson's step): each waits
// for the keys before it and then acts on the state they left, exactly as
// wavedemo-play runs the same script.
#include <string>

#include <gtest/gtest.h>

#include "files_test_dir.h"
#include "frame/frame.h"
#include "lab_support.h"

namespace {

// The error and the rebuilt signal at the end of a script typed by the frame.
struct FrameRun {
  double signal_mse = -1.0;
  double output_sample = 0.0;
};

FrameRun run_in_frame(const std::string& script) {
  headless_install(adapter_vga);
  Frame frame;
  frame_install(frame);
  FrameRun run;
  const std::optional<ScriptError> error = frame_type_script(frame, script);
  EXPECT_FALSE(error) << error->message;
  headless_on_queue_empty([&] {
    if (frame.waiting) {
      run.signal_mse = frame.waiting->signal_mse;
      run.output_sample = frame.waiting->reconstruction.signal[100];
    }
    headless_queue_key(key_esc);
  });
  EXPECT_EQ(program_main(frame_watch(frame, {})), 0);
  return run;
}

TEST(LabFrame, ScriptsWithLabStepsRunAsInWavedemoPlay) {
  for (const char* script : {"{F1}E{lab wavelet d6 both}E{lab threshold soft universal}E",
                             "{lab signal sin(2*pi*3*t) + 0.3*noise(2) 256}{lab wavelet c6 both}ETC{lab threshold hard 0.1 finest 2}E",
                             "{PgDn}V{lab wavelet d4}E",
                             "{F1}E{lab angles 1.3598037324418142 -.78 reconstruction}{lab map moments}TCE"}) {
    TestDirectory dir;
    double expected_mse = -1.0, expected_sample = 0.0;
    run_lab_script(script, [&](const AppState& app) {
      expected_mse = app.signal_mse;
      expected_sample = app.reconstruction.signal[100];
    });
    const FrameRun run = run_in_frame(script);
    EXPECT_EQ(run.signal_mse, expected_mse) << script;
    EXPECT_EQ(run.output_sample, expected_sample) << script;
    EXPECT_NE(run.signal_mse, 0.0) << script;
  }
}

// What the view shows is the frame's: the lab's scale and map commands change it.
TEST(LabFrame, ScaleAndMapChangeTheViewsSettings) {
  headless_install(adapter_vga);
  Frame frame;
  frame_install(frame);
  ASSERT_FALSE(frame_type_script(frame, "{lab scale common}{lab map stopband}"));
  headless_on_queue_empty([] { headless_queue_key(key_esc); });
  EXPECT_EQ(program_main(frame_watch(frame, {})), 0);
  EXPECT_TRUE(frame.view_settings.common_scale);
  EXPECT_EQ(frame.view_settings.map_property, FamilyProperty::stopband);
}

TEST(LabFrame, AScriptWithABadLabStepTypesNothing) {
  const struct {
    const char* script;
    int column;
    const char* says;
  } cases[] = {
      {"{F1}E\n  {lab threshold soft sometimes}", 23, "a number of at least 0"},
      {"{F1}E\n  {lab angles 1 1e999}", 17, "'1e999' is not a finite number"},
  };
  for (const auto& c : cases) {
    headless_install(adapter_vga);
    Frame frame;
    frame_install(frame);
    const std::optional<ScriptError> error = frame_type_script(frame, c.script);
    ASSERT_TRUE(error) << c.script;
    EXPECT_EQ(error->line, 2);
    EXPECT_EQ(error->column, c.column) << c.script;
    EXPECT_NE(error->message.find(c.says), std::string::npos) << error->message;
    EXPECT_TRUE(frame.runner.scripts.empty());
    EXPECT_TRUE(machine().fed.empty());
  }
}

}  // namespace
