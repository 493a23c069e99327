// The render-target seam: drawing into a second framebuffer leaves the screen, the
// program's drawing state and the event log as they were; the idle hook runs only
// between commands, once after each.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "program/program.h"
#include "platform/grey_levels.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/render_target.h"
#include "platform_support.h"
#include "state/app_state.h"

namespace {

// A target's pixel as every surface shows it: 16 even greys, the screen's black
// and white at the ends, and nothing brighter than white.
TEST(GreyLevels, ShowEachValueAsItsGrey) {
  const std::pair<uint8_t, uint32_t> cases[] = {
      {0, 0xFF000000u}, {1, 0xFF111111u}, {8, 0xFF888888u}, {14, 0xFFEEEEEEu}, {15, 0xFFFFFFFFu}, {200, 0xFFFFFFFFu}};
  for (const auto& [pixel, argb] : cases) {
    EXPECT_EQ(opaque_grey_of(pixel), argb) << int{pixel};
    EXPECT_EQ(grey_of(pixel), argb & 0xFFu) << int{pixel};
  }
}

// Every drawing-state field, for comparison.
std::vector<int> drawing_state() {
  const Machine& m = machine();
  return {m.origin_x,  m.origin_y, m.viewport.left, m.viewport.top, m.viewport.right, m.viewport.bottom,
          m.clip.left, m.clip.top, m.clip.right,    m.clip.bottom,  m.fill_colour,    m.stroked,
          m.text_size, m.mult_x,   m.div_x,         m.mult_y,       m.div_y,          m.justify_h,
          m.justify_v, m.width,    m.height};
}

TEST(RenderTarget, DrawsWithItsOwnStateAndGivesTheScreenBack) {
  // The program's state as the Hercules screen has it in the middle of an entry:
  // the centred viewport, the empty fill, the panel's stroked text, right-justified.
  open_headless(adapter_hercules);
  setviewport(40, 0, 679, 347, 1);
  rectangle(0, 0, 10, 10);
  setfillstyle(fill_empty, 0);
  settextstyle(font_small, direction_horizontal, size_user);
  setusercharsize(7, 6, 174, 100);
  settextjustify(justify_right, justify_top);
  const std::vector<int> before = drawing_state();
  const std::vector<uint8_t> screen = machine().pixels;
  const std::string log = headless_log();

  RenderTarget target(64, 32);
  {
    DrawingInto into(target);
    // The target's defaults: the whole target, solid fill, bitmap font, left/top.
    EXPECT_EQ(machine().width, 64);
    EXPECT_EQ(machine().viewport.right, 63);
    bar(0, 0, 3, 3);       // solid
    outtextxy(8, 0, "A");  // left-justified bitmap text at x 8
    clearviewport();
    bar(0, 0, 3, 3);
    outtextxy(8, 0, "A");
    line(-5, 31, 100, 31);  // clipped to the target
  }
  EXPECT_EQ(drawing_state(), before);
  EXPECT_EQ(machine().pixels, screen);
  EXPECT_EQ(headless_log(), log) << "the view's text and clearing reach no log";

  auto lit = [&](int x, int y) { return target.pixels[static_cast<std::size_t>(y * 64 + x)] != 0; };
  EXPECT_TRUE(lit(0, 0) && lit(3, 3) && !lit(4, 4));
  int letter = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) letter += lit(x, y);
  EXPECT_GT(letter, 10);
  for (int x = 0; x < 64; ++x) EXPECT_TRUE(lit(x, 31)) << x;

  // And the program draws on as before: right-justified stroked text in the viewport.
  outtextxy(300, 100, "DETAIL");
  EXPECT_FALSE(lit_pixels(40, 100, 339, 120).empty());
  EXPECT_TRUE(lit_pixels(341, 100, 719, 120).empty());
}

// What the state held each time the hook ran.
struct IdleCall {
  uint64_t keys_logged;
  double alpha;
  int16_t levels;
};

TEST(RenderTarget, WatchRunsOnceAfterEachCommandNeverInsideOne) {
  headless_install(adapter_vga);
  std::vector<IdleCall> calls;
  const auto watch = [&](const AppState& app) {
    const std::string& log = headless_log();
    uint64_t keys = 0;
    for (std::size_t at = log.find("key "); at != std::string::npos; at = log.find("\nkey ", at + 1)) ++keys;
    calls.push_back({keys, app.decomposition.alpha, app.levels});
  };
  headless_queue_key(key_f1);
  headless_queue_text("A1.5");
  headless_queue_key(key_enter);
  headless_queue_text("L4");
  headless_queue_key(key_enter);
  headless_queue_text("E");
  headless_queue_key(key_esc);
  ASSERT_EQ(program_main(watch), 0);

  // At the start, after F1, after the whole A entry, after the whole L entry, after E.
  ASSERT_EQ(calls.size(), 5u);
  const uint64_t keys_at[] = {0, 1, 6, 9, 10};
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].keys_logged, keys_at[i]) << i;
  EXPECT_EQ(calls[1].alpha, 0.0);
  EXPECT_EQ(calls[2].alpha, 1.5);
  EXPECT_EQ(calls[2].levels, 3);
  EXPECT_EQ(calls[3].levels, 4);
}

}  // namespace
