// The frame around the screen, as both front ends take it: its table of rules,
// its keys in front of the program's, the keys it types and the strip it shows.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/screen_fit.h"
#include "program/key_table.h"

namespace {

// Whether the program's key table has a command on the key.
bool program_has_command(uint16_t key) {
  const auto ch = static_cast<uint8_t>(key & 0xFF);
  for (const KeyRow& row : key_table()) {
    if (ch != 0 ? row.character == std::toupper(ch) : row.character == 0 && row.scan_code == key >> 8) return true;
  }
  return false;
}

std::optional<uint16_t> key_of_name(std::string_view name) {
  return name.size() == 1 ? key_for_char(name[0]) : key_from_name(name);
}

TEST(FrameRules, FrameKeysAreKeysTheProgramHasNoCommandFor) {
  ASSERT_FALSE(frame_rules().frame_keys.empty());
  for (const FrameKeyRule& rule : frame_rules().frame_keys) {
    const std::optional<uint16_t> key = key_from_name(rule.key);
    ASSERT_TRUE(key) << rule.key;
    EXPECT_FALSE(program_has_command(*key)) << rule.key << " would take a key from the program";
  }
}

TEST(FrameRules, PageKeysAreTheProgramsKeysAndNoFrameKey) {
  for (const std::string_view name : frame_rules().page_keys) {
    const std::optional<uint16_t> key = key_of_name(name);
    ASSERT_TRUE(key) << name;
    for (const FrameKeyRule& rule : frame_rules().frame_keys) EXPECT_NE(name, rule.key);
  }
}

TEST(FrameRules, PictureNamesAreNumberedFromOneInFourDigits) {
  const FrameSetup& setup = frame_rules().setup;
  EXPECT_EQ(picture_name(1), "WAVE0001.PNG");
  EXPECT_EQ(picture_name(42), "WAVE0042.PNG");
  EXPECT_EQ(picture_name(setup.picture_names), "WAVE9999.PNG");
  ASSERT_FALSE(setup.picture_scales.empty());
  EXPECT_EQ(setup.picture_scales.front(), 1) << "the usual picture is the screen's own size";
}

// Every adapter the page offers is one the machine emulates, each of them once.
TEST(FrameRules, AdaptersByNameRoundTrip) {
  for (const AdapterName& a : frame_rules().adapters) {
    EXPECT_EQ(adapter_from_name(a.name), a.adapter) << a.name;
    EXPECT_EQ(adapter_name(a.adapter), a.name);
  }
  EXPECT_FALSE(adapter_from_name("VGA")) << "names are exact";
}

// A backend that keeps what the frame asks of it.
class FrameRecorder final : public Backend {
 public:
  bool view = false;
  std::vector<bool> view_changes;
  std::string strip;
  bool open_screen(int, int, std::string&) override { return true; }
  void close_screen() override {}
  void present(const Framebuffer&) override {}
  void pump_input(bool) override {}
  void tone_on(uint16_t) override {}
  void tone_off() override {}
  uint64_t now_ms() override { return 0; }
  void wait_ms(uint32_t) override {}
  void set_view_shown(bool shown) override {
    view = shown;
    view_changes.push_back(shown);
  }
  bool view_shown() override { return view; }
  void strip_text(const std::string& text) override { strip = text; }
};

class FrameOnMachine : public testing::Test {
 protected:
  void SetUp() override {
    machine_install(&backend, adapter_vga);
    frame_install(frame);
  }
  // The keys the program would read now, in order.
  std::string program_reads() {
    std::string read;
    while (bioskey(1) != 0) read += key_name(bioskey(0));
    return read;
  }
  FrameRecorder backend;
  Frame frame;
  const uint16_t f12 = *key_from_name("F12");
};

TEST_F(FrameOnMachine, F12ShowsAndHidesTheViewAndNeverReachesTheProgram) {
  machine_press_key(f12, false);
  EXPECT_TRUE(backend.view);
  machine_press_key(f12, true);  // held: once
  EXPECT_EQ(backend.view_changes, (std::vector<bool>{true}));
  machine_press_key(*key_for_char('e'), false);
  machine_press_key(f12, false);
  EXPECT_FALSE(backend.view);
  EXPECT_EQ(program_reads(), "e");
}

TEST_F(FrameOnMachine, KeysJoinTheFrameAndLeaveIt) {
  const uint16_t f9 = *key_from_name("F9");
  int nexts = 0;
  frame.keys.add(f9, [&] { ++nexts; });
  machine_press_key(f9, false);
  EXPECT_EQ(nexts, 1);
  frame.keys.remove(f9);
  machine_press_key(f9, false);
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(program_reads(), "{F9}");
  // Without a frame, F12 is the program's key.
  machine_on_frame_key({});
  machine_press_key(f12, false);
  EXPECT_EQ(program_reads(), "{F12}");
}

// The frame's keys come one at a time, however many: unlike typed keys, none is
// dropped at the keyboard buffer's end, and keys typed meanwhile come after them.
TEST_F(FrameOnMachine, TypedScriptsReachTheProgramWholeAndInOrder) {
  std::string script = "{F1}";
  for (int i = 0; i < 30; ++i) script += "EZ";
  ASSERT_FALSE(frame_type_script(frame, script + "{shot A}T"));
  machine_press_key(*key_for_char('c'), false);
  std::string read;
  for (int i = 0; i < 63; ++i) read += key_name(bioskey(0));
  EXPECT_EQ(read, script + "Tc");
  // Typed beside no fed keys, the buffer holds 15.
  for (int i = 0; i < 20; ++i) machine_press_key(*key_for_char('x'), false);
  EXPECT_EQ(program_reads(), std::string(keyboard_buffer_keys, 'x'));
}

// A frame key in a script acts where it stands, as pressed in the window, and
// the program never sees it: F12 shows the view, F2 takes the keys after it
// into the LAB> line up to Enter.
TEST_F(FrameOnMachine, FrameKeysInAScriptActAsPressed) {
  ASSERT_FALSE(frame_type_script(frame, "E{F12}T{F2}sc{Backspace}{Esc}{F12}Z"));
  std::string read;
  for (int i = 0; i < 3; ++i) {
    read += key_name(bioskey(0));
    if (i == 0) {
      EXPECT_FALSE(backend.view) << "F12 acts only once the keys before it are taken";
    } else if (i == 1) {
      EXPECT_TRUE(backend.view);
    }
  }
  EXPECT_EQ(read, "ETZ");
  EXPECT_EQ(backend.view_changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(frame.lab_line.open);
  EXPECT_EQ(program_reads(), "");
}

TEST_F(FrameOnMachine, AWrongScriptTypesNothingAndSaysWhere) {
  const std::optional<ScriptError> error = frame_type_script(frame, "ET\n{F1");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 2);
  EXPECT_EQ(error->column, 1);
  EXPECT_EQ(program_reads(), "");
}

TEST_F(FrameOnMachine, StripTextGoesToTheBackend) {
  frame_strip("STEP 1\nPRESS E");
  EXPECT_EQ(backend.strip, "STEP 1\nPRESS E");
}

// The page asks the same layout as the window: one shape for both.
TEST(FrameRules, ScreenAndViewShareTheShape) {
  const ScreenShape& shape = frame_rules().setup.shape;
  const WindowLayout both = window_layout(shape, 1288, 480, 640, true);
  EXPECT_EQ(both.view.x - (both.picture.x + both.picture.w), shape.view_gap);
  EXPECT_EQ(both.picture.h, shape.height_for(both.picture.w));
}

}  // namespace
