/*
 * Checks the conversion between 16-bit key words, their names and the characters they carry. A
 * table of known pairs is run in both directions, then the printable characters are looked up one
 * by one. The last tests cover letter case, names that must be refused and a word that has no
 * named key.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

struct KeyCase {
  // The whole word counts: 0x0E08 and 0x2308 both carry character 8, and only the scan code tells
  // {Backspace} from {Ctrl+H}.
  uint16_t key;
  const char* name;
};

// Scan code x 256 + character code, as a US keyboard gives them, with their names.
const KeyCase key_cases[] = {
    {0x1E61, "a"},          {0x1E41, "A"},         {0x2C7A, "z"},       {0x0231, "1"},
    {0x0221, "!"},          {0x0B29, ")"},         {0x0C5F, "_"},       {0x0D3D, "="},
    {0x1A7B, "{{}"},        {0x1B7D, "}"},         {0x2822, "\""},      {0x2960, "`"},
    {0x297E, "~"},          {0x2B5C, "\\"},        {0x2B7C, "|"},       {0x1245, "E"},          {0x332C, ","},
    {0x342E, "."},          {0x353F, "?"},         {0x3920, "{Space}"}, {0x011B, "{Esc}"},
    {0x1C0D, "{Enter}"},    {0x0E08, "{Backspace}"}, {0x0F09, "{Tab}"}, {0x3B00, "{F1}"},
    {0x3C00, "{F2}"},       {0x4400, "{F10}"},     {0x8500, "{F11}"},   {0x8600, "{F12}"},
    {0x4800, "{Up}"},       {0x5000, "{Down}"},    {0x4B00, "{Left}"},  {0x4D00, "{Right}"},
    {0x4900, "{PgUp}"},     {0x5100, "{PgDn}"},    {0x4700, "{Home}"},  {0x4F00, "{End}"},
    {0x5200, "{Ins}"},      {0x5300, "{Del}"},     {0x1E01, "{Ctrl+A}"}, {0x2308, "{Ctrl+H}"},
    {0x2C1A, "{Ctrl+Z}"},   {0x1E00, "{Alt+A}"},   {0x1000, "{Alt+Q}"},
};

TEST(Keys, WordsAndNamesMatchBothWays) {
  for (const KeyCase& c : key_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(key_name(c.key), c.name);
    const std::string name = c.name;
    // Longer names lose their outer braces first: "{F1}" becomes "F1", and "{{}" becomes "{",
    // which key_from_name must therefore accept.
    const std::optional<uint16_t> back = name.size() > 1 ? key_from_name(name.substr(1, name.size() - 2))
                                                         : key_for_char(name[0]);
    EXPECT_EQ(back, c.key);
  }
}

TEST(Keys, EveryPrintableCharacterHasAKeyThatCarriesIt) {
  for (int c = 32; c <= 126; ++c) {
    const std::optional<uint16_t> key = key_for_char(static_cast<char>(c));
    ASSERT_TRUE(key) << c;
    EXPECT_EQ(*key & 0xFF, c);
    EXPECT_NE(*key >> 8, 0) << c;
  }
  EXPECT_EQ(key_for_char('\t'), std::nullopt);
  EXPECT_EQ(key_for_char(static_cast<char>(0xE9)), std::nullopt);
}

TEST(Keys, ControlAndAltTakeTheLetterInEitherCase) {
  EXPECT_EQ(key_ctrl('c'), key_ctrl('C'));
  EXPECT_EQ(key_alt('x'), key_alt('X'));
  EXPECT_EQ(key_from_name("Ctrl+q"), key_ctrl('Q'));
  // "esc" is refused although {Esc} is a name: case is free only for the letter after Ctrl+ or
  // Alt+.
  for (const char* bad : {"", "F13", "F0", "Ctrl+1", "Ctrl+", "Alt+AB", "esc", "Shift+A", "shot"})
    EXPECT_EQ(key_from_name(bad), std::nullopt) << bad;
}

TEST(Keys, AWordNoKeyGivesIsStillNamed) { EXPECT_EQ(key_name(0x5400), "{0x5400}"); }

}  // namespace
