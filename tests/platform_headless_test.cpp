#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/png_file.h"
#include "platform_support.h"

namespace {

class Headless : public ::testing::Test {
 protected:
  void SetUp() override { open_headless(adapter_vga); }
};

TEST_F(Headless, LogsEachEventOnOneLine) {
  headless_queue_text("a");
  headless_queue_key(key_f1);
  headless_queue_key(key_esc);

  EXPECT_EQ(bioskey(1), 0x1E61);
  EXPECT_EQ(bioskey(1), 0x1E61);  // still queued, not yet taken
  EXPECT_EQ(headless_log(), "");
  EXPECT_EQ(bioskey(0), 0x1E61);
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 0x3B);
  EXPECT_EQ(getch(), 27);

  settextstyle(font_small, direction_horizontal, size_user);
  outtextxy(328, -1, "SAY \"HI\" \\ OK");
  settextstyle(font_bitmap, direction_horizontal, 1);
  outtextxy(0, 8, "0.5");
  clearviewport();
  sound(500);
  delay(50);
  nosound();
  delay(1000);
  nosound();  // no tone sounds: nothing to log

  EXPECT_EQ(headless_log(),
            "key a\n"
            "key {F1}\n"
            "key {Esc}\n"
            "text 328 -1 stroked \"SAY \\\"HI\\\" \\\\ OK\"\n"
            "text 0 8 bitmap \"0.5\"\n"
            "clear\n"
            "beep 500 50\n"
            "delay 1000\n");
  EXPECT_EQ(headless_clock_ms(), 1050u);
}

TEST_F(Headless, BriefTextsAreTheWordAloneUntilTheNextInstall) {
  headless_brief_texts(true);
  outtextxy(0, 8, "0.5");
  sound(500);
  delay(50);
  nosound();
  EXPECT_EQ(headless_log(), "text\nbeep 500 50\n");

  open_headless(adapter_vga);
  outtextxy(0, 8, "0.5");
  EXPECT_EQ(headless_log(), "text 0 8 bitmap \"0.5\"\n");
}

TEST_F(Headless, AnEmptyQueueEndsTheScriptWithStatus3) {
  EXPECT_EXIT(
      {
        headless_set_log_sink(stderr);
        headless_queue_text("q");
        bioskey(0);
        bioskey(0);
      },
      ::testing::ExitedWithCode(3), "key q\nend-of-script\nexit 3\n");
}

TEST_F(Headless, TheEmptyQueueHandlerMayQueueMore) {
  int calls = 0;
  headless_on_queue_empty([&] {
    if (calls++ == 0) headless_queue_key(key_enter);
  });
  EXPECT_EQ(bioskey(0), key_enter);
  EXPECT_EQ(calls, 1);
}

// Typed keys fill the 15-key buffer and the rest are lost, so a held key leaves no
// backlog behind; a script's keys are all kept. Taking a key makes room for one more.
TEST_F(Headless, TheKeyboardBufferHoldsFifteenTypedKeys) {
  std::vector<uint16_t> letters;
  for (char c : std::string("abcdefghijklmnopqrst")) letters.push_back(*key_for_char(c));
  for (uint16_t key : letters) machine_type_key(key);
  EXPECT_EQ(bioskey(0), letters[0]);
  machine_type_key(key_enter);
  machine_type_key(key_esc);
  for (size_t i = 1; i < 15; ++i) EXPECT_EQ(bioskey(0), letters[i]) << "key " << i;
  EXPECT_EQ(bioskey(0), key_enter);
  EXPECT_TRUE(machine().keys.empty());

  for (uint16_t key : letters) machine_push_key(key);
  for (uint16_t key : letters) EXPECT_EQ(bioskey(0), key);
}

TEST_F(Headless, MachineExitLogsTheStatus) {
  EXPECT_EXIT(
      {
        headless_set_log_sink(stderr);
        machine_exit(255);
      },
      ::testing::ExitedWithCode(255), "^exit 255\n$");
}

// A shot is taken when the program next asks for a key, so it shows what the
// key before it did; the whole screen is saved, Hercules margins included.
TEST(HeadlessShots, ShowTheScreenWhenTheNextKeyIsAskedFor) {
  open_headless(adapter_hercules);
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "headless_shot.png").string();
  std::filesystem::remove(path);
  headless_queue_text("a");
  headless_queue_shot(path);
  headless_queue_text("b");

  bioskey(0);
  EXPECT_FALSE(std::filesystem::exists(path));
  bar(700, 340, 719, 347);
  EXPECT_EQ(bioskey(0), *key_for_char('b'));

  std::vector<uint8_t> grey;
  int width = 0, height = 0;
  ASSERT_TRUE(read_grey_png(path, grey, width, height));
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 348);
  EXPECT_EQ(grey[347 * 720 + 719], 255);
  EXPECT_EQ(grey[339 * 720 + 719], 0);
}

}  // namespace
