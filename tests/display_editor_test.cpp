/*
 * Drives the one-line field editor with queued keys and checks what it stores, returns, draws and
 * beeps, then checks the message strip and the beep. Keys are queued before the call, because
 * edit_field reads them until Enter or Esc ends the entry. Where texts or beeps of an entry are
 * checked, the log is cleared after start-up so that they belong to that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/line_editor.h"
#include "display_support.h"
#include "platform/keys.h"
#include "program_support.h"

namespace {

using namespace display_test;

struct EditCase {
  const char* name;
  int16_t width;
  std::vector<uint16_t> keys;
  std::string buffer;
  int count;
  int beeps;
};

// GoogleTest finds this overload by the argument's type and prints the case by name instead of as
// raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

std::vector<uint16_t> text_keys(const std::string& text) {
  std::vector<uint16_t> keys;
  for (char c : text) keys.push_back(*key_for_char(c));
  return keys;
}

// Takes a by value and appends to the copy, so the shared enter, esc and backspace vectors stay as
// they are.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<uint16_t> enter = {key_enter};
const std::vector<uint16_t> esc = {key_esc};
const std::vector<uint16_t> backspace = {key_backspace};

class EditFieldTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditFieldTest, StoresCountsAndBeeps) {
  AppState app;
  const EditCase& c = GetParam();
  start_machine(adapter_vga, app.layout);
  for (uint16_t key : c.keys) headless_queue_key(key);
  char buffer[16];
  // Filled with x so that a missing terminator shows up in the comparison.
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  headless_clear_log();

  const int count = edit_field(app.layout, 376, app.layout.panel_row[4], buffer, c.width);

  EXPECT_EQ(count, c.count);
  EXPECT_EQ(std::string(buffer), c.buffer);
  EXPECT_EQ(beeps(), c.beeps);
  EXPECT_EQ(headless_queued(), 0u);
}

// A refused key beeps and the entry goes on: of 16 digits, 15 are kept and the last beeps, and
// three keys without a character between 1 and 2 beep three times and leave 12. Esc gives a count
// of 0 and an empty buffer even after typing.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditFieldTest,
    ::testing::Values(
        EditCase{"Digits", 15, text_keys("-1.5") + enter, "-1.5", 4, 0},
        EditCase{"LowerCaseMadeUpper", 14, text_keys("sig.dat") + enter, "SIG.DAT", 7, 0},
        EditCase{"ExponentStoredUpper", 15, text_keys("2e-3") + enter, "2E-3", 4, 0},
        EditCase{"FullFieldRefuses", 15, text_keys("1234567890123456") + enter,
                 "123456789012345", 15, 1},
        EditCase{"OneCharacterField", 1, text_keys("34") + enter, "3", 1, 1},
        EditCase{"BackspaceRemovesLast", 15, text_keys("ab") + backspace + text_keys("c") + enter,
                 "AC", 2, 0},
        EditCase{"BackspaceOnEmptyBeeps", 15, backspace + text_keys("7") + enter, "7", 1, 1},
        EditCase{"HighAndDeleteCodesRefused", 15,
                 std::vector<uint16_t>{0x007F, 0x0080, 0x00FF} + text_keys("5") + enter, "5", 1, 3},
        EditCase{"ControlCodeRefused", 15, std::vector<uint16_t>{key_tab} + enter, "", 0, 1},
        EditCase{"KeysWithoutCharacterBeepOnce", 15,
                 text_keys("1") + std::vector<uint16_t>{key_up, key_pgdn, key_f1} + text_keys("2") + enter,
                 "12", 2, 3},
        EditCase{"EscAfterTyping", 15, text_keys("123") + esc, "", 0, 0},
        EditCase{"EnterOnEmpty", 15, enter, "", 0, 0}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(EditField, DrawsPromptCharactersAndCursorAtEightPixelPitch) {
  AppState app;
  start_machine(adapter_vga, app.layout);
  headless_queue_text("ab");
  headless_queue_key(key_backspace);
  headless_queue_key(key_enter);
  const int16_t x = 376, y = app.layout.panel_row[4];
  headless_clear_log();
  char buffer[16];
  edit_field(app.layout, x, y, buffer, 15);

  // The log keeps a text after it is erased from the screen, so the B is still expected, one cell
  // of 8 pixels after the A.
  const std::vector<DrawnText> expected = {
      {328, app.layout.panel_row[7], "PRESS ESC TO CANCEL ENTRY"}, {x, y, "A"}, {x + 8, y, "B"}};
  EXPECT_EQ(drawn_texts(), expected);

  // Backspace took the B and its cursor; the cursor stands in the second cell.
  const int cursor_row = y + app.layout.text_height;
  for (int px = x + 8; px < x + 8 * 15; ++px) {
    for (int py = y + 1; py <= y + app.layout.cell_height; ++py) {
      const bool cursor = py == cursor_row && px <= x + 8 + 6;
      EXPECT_EQ(pixel(px, py), cursor ? 15 : 0) << px << "," << py;
    }
  }
}

TEST(EditField, LeavesTheSolidFill) {
  AppState app;
  start_machine(adapter_cga, app.layout);
  headless_queue_key(key_esc);
  char buffer[4];
  edit_field(app.layout, 384, app.layout.panel_row[6], buffer, 1);
  // bar draws with the current fill, so a white pixel shows that the editor left the solid fill
  // selected.
  bar(0, 100, 3, 100);
  EXPECT_EQ(pixel(0, 100), 15);
}

TEST(ShowMessage, ClearsEightPixelsPerCharacterBlanksIncluded) {
  AppState app;
  start_machine(adapter_cga, app.layout);
  const int16_t x = 424, y = app.layout.panel_row[6];
  // Paints a white ground wider than the message: 4 characters clear 32 pixels, so x + 32 must
  // still be white.
  bar(x, y, x + 40, y + app.layout.cell_height);
  headless_clear_log();
  show_message(app.layout, x, y, "AB  ");

  EXPECT_EQ(drawn_texts(), (std::vector<DrawnText>{{x, y, "AB  "}}));
  for (int py = y + 1; py <= y + app.layout.text_height; ++py) {
    // Starts at x + 16, past the A and the B, whose own pixels are lit.
    for (int px = x + 16; px < x + 32; ++px) EXPECT_EQ(pixel(px, py), 0) << px << "," << py;
    EXPECT_EQ(pixel(x + 32, py), 15);
  }
  EXPECT_EQ(pixel(x, y), 15);  // the row above the strip stays
  bar(0, 100, 3, 100);
  EXPECT_EQ(pixel(0, 100), 15);
}

TEST(Beep, SoundsFiveHundredHertzForFiftyMilliseconds) {
  AppState app;
  start_machine(adapter_vga, app.layout);
  const uint64_t start = headless_clock_ms();
  beep();
  EXPECT_EQ(headless_clock_ms() - start, 50u);
  EXPECT_EQ(beeps(), 1);
}

}  // namespace
