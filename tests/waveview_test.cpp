// The wavelet view follows the program: whenever the program waits for a key, the
// view the backend was last given is the one the present state draws, and each
// command that changes what the view shows has changed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/program.h"
#include "files_test_dir.h"
#include "frontends/view_hook.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/key_script.h"
#include "platform/png_file.h"
#include "state/app_state.h"
#include "waveview/wavelet_view.h"

namespace {

// Lit or dark, whatever the grey levels of the file or the framebuffer.
std::vector<bool> lit(const uint8_t* pixels, std::size_t count) {
  std::vector<bool> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = pixels[i] != 0;
  return out;
}

std::vector<bool> presented_view() {
  std::vector<uint8_t> grey;
  int width = 0, height = 0;
  EXPECT_TRUE(headless_save_view_png("view.png"));
  EXPECT_TRUE(read_grey_png("view.png", grey, width, height));
  return lit(grey.data(), grey.size());
}

std::vector<bool> drawn_afresh(const AppState& app) {
  WaveletView view(headless_screen_width(), headless_screen_height());
  view.draw(app);
  const Framebuffer f = view.frame();
  return lit(f.pixels, static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
}

struct Step {
  const char* keys;
  bool changes_view;  // what the view shows is different afterwards
};

TEST(WaveletView, FollowsEveryCommandThatChangesTheState) {
  TestDirectory dir;
  std::string signal = "16\n";
  for (int i = 0; i < 16; ++i) signal += i < 9 ? "0\n" : "1\n";
  put_file("step.txt", signal);
  const Step steps[] = {
      {"{F1}", false},
      {"A1.2{Enter}", true},
      {"B-.5{Enter}", true},
      {"A0.7", false},
      {"{Enter}", true},
      {"E", true},
      {"L3{Enter}", true},
      {"ISTEP.TXT{Enter}", true},
      {"E", true},
      {"WCOF.TXT{Enter}", false},
      {"T", true},
      {"A1.2{Enter}", true},
      {"RCOF.TXT{Enter}", true},
      {"E", true},
      {"Z", true},
      {"C", true},
      {"P2{Enter}", true},
      {"E", true},
      {"T", true},
      {"{PgDn}", false},
  };
  headless_install(adapter_ega_mono);
  // The view as the front ends give it, and the record it was shown last.
  const auto show_view = wavelet_view_between_commands();
  const AppState* state = nullptr;
  std::size_t next = 0;
  std::vector<bool> before;
  headless_on_queue_empty([&] {
    const std::vector<bool> shown = presented_view();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(shown, drawn_afresh(*state)) << "the view is stale after step " << next;
    if (next > 0) {
      if (steps[next - 1].changes_view) {
        EXPECT_NE(shown, before) << steps[next - 1].keys << " should change the view";
      } else {
        EXPECT_EQ(shown, before) << steps[next - 1].keys << " should leave the view as it was";
      }
    }
    before = shown;
    if (next == std::size(steps)) return headless_queue_key(0x011B);  // Esc
    const KeyScript script = parse_key_script(steps[next++].keys);
    for (const ScriptStep& s : script.steps) headless_queue_key(s.key);
  });
  EXPECT_EQ(program_main([&](const AppState& app) {
              state = &app;
              show_view(app);
            }),
            0);
  EXPECT_EQ(next, std::size(steps));
}

void queue_keys(const char* keys) {
  for (const ScriptStep& s : parse_key_script(keys).steps) headless_queue_key(s.key);
}

// A hidden view is not drawn; shown between commands it is drawn at once, shown
// during a command it waits for the command's end, whose state it then shows.
TEST(WaveletView, HiddenIsNotDrawnAndShownIsCurrent) {
  TestDirectory dir;
  bool shown = true;
  headless_install(adapter_ega_mono);
  const HideableWaveletView view = hideable_wavelet_view([&] { return shown; });
  const AppState* state = nullptr;
  int stage = 0;
  std::vector<bool> before;
  headless_on_queue_empty([&] {
    switch (stage++) {
      case 0:
        return queue_keys("{F1}");
      case 1:
        before = presented_view();
        shown = false;
        return queue_keys("A1.2{Enter}");
      case 2:
        EXPECT_EQ(presented_view(), before) << "drawn while hidden";
        EXPECT_NE(drawn_afresh(*state), before);
        shown = true;
        EXPECT_TRUE(view.now_shown());
        EXPECT_EQ(presented_view(), drawn_afresh(*state)) << "stale when shown between commands";
        shown = false;
        return queue_keys("Z");
      case 3:
        return queue_keys("A");
      case 4:
        shown = true;
        EXPECT_FALSE(view.now_shown()) << "drawn during a command";
        return queue_keys("0.7{Enter}");
      case 5:
        EXPECT_EQ(presented_view(), drawn_afresh(*state)) << "stale after the command";
        return headless_queue_key(0x011B);  // Esc
      default:
        return headless_queue_key(0x011B);
    }
  });
  EXPECT_EQ(program_main([&](const AppState& app) {
              state = &app;
              view.watch(app);
            }),
            0);
  EXPECT_EQ(stage, 6);
}

}  // namespace
