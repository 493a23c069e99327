// The strip's text: wrapped, never cut, in a scalable font that draws what the
// machine's bitmap font cannot (Greek, accented Latin).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdl/strip_text.h"

namespace {

using Lines = std::vector<std::string>;

// A character a pixel, as a monospaced font would measure.
int chars(const std::string& s) { return static_cast<int>(code_points(s).size()); }

TEST(WindowStrip, LinesWrapAtWordsAndNothingIsCut) {
  const struct {
    Lines paragraphs;
    int width;
    Lines expected;
  } cases[] = {
      {{"short"}, 10, {"short"}},
      {{"one two three four"}, 9, {"one two", "three", "four"}},
      {{"first", "", "third one"}, 9, {"first", "", "third one"}},  // each paragraph its own line
      {{"abcdefghijkl"}, 5, {"abcde", "fghij", "kl"}},              // a word wider than the strip
      {{"Ωμέγα λάμδα"}, 6, {"Ωμέγα", "λάμδα"}},                     // by characters, not bytes
      {{"ΩμέγαΩμέγα"}, 4, {"Ωμέγ", "αΩμέ", "γα"}},                  // broken between characters
      {{""}, 5, {""}},
  };
  for (const auto& c : cases) {
    const Lines got = wrap_lines(c.paragraphs, c.width, chars);
    EXPECT_EQ(got, c.expected) << c.paragraphs.front();
    std::string all, kept;
    for (const std::string& p : c.paragraphs) all += p;
    for (const std::string& l : got) kept += l;
    all.erase(std::remove(all.begin(), all.end(), ' '), all.end());
    kept.erase(std::remove(kept.begin(), kept.end(), ' '), kept.end());
    EXPECT_EQ(kept, all) << "a character lost";
  }
}

TEST(WindowStrip, Utf8IsReadByCharacter) {
  EXPECT_EQ(code_points("aΩé€𝄞"), (std::vector<uint32_t>{'a', 0x3A9, 0xE9, 0x20AC, 0x1D11E}));
  // A stray byte shows as a replacement character, the rest as it was.
  EXPECT_EQ(code_points("a\xFF" "b\xCE"), (std::vector<uint32_t>{'a', 0xFFFD, 'b', 0xFFFD}));
}

int lit(const std::vector<uint32_t>& argb, int width, int x0, int x1) {
  int n = 0;
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const int x = static_cast<int>(i % static_cast<std::size_t>(width));
    if (x >= x0 && x < x1 && (argb[i] & 0xFF) > 127) ++n;
  }
  return n;
}

TEST(WindowStrip, GreekAndAccentedLatinAreDrawnInTheScalableFont) {
  StripText text;
  text.size_for(1024, 768);
  ASSERT_FALSE(text.font_file().empty()) << "no scalable font found (fonts-dejavu-core)";
  for (const uint32_t c : {0x3A9u, 0x3BBu, 0xE9u, 0xE7u, 0xC6u, 0xF8u}) EXPECT_TRUE(text.has_glyph(c)) << c;
  const int width = 600;
  const Lines greek{"Ωμέγα λάμδα"};
  const int height = text.height_for(greek, width);
  const std::vector<uint32_t> drawn = text.draw(greek, width, height);
  // Lit where the words are, dark beyond them.
  EXPECT_GT(lit(drawn, width, 0, 150), 200);
  EXPECT_EQ(lit(drawn, width, 200, width), 0);
  // Each glyph is its own: not the box or question mark of a missing one.
  const std::vector<uint32_t> omega = text.draw({"Ω"}, 60, height), missing = text.draw({"?"}, 60, height);
  EXPECT_GT(lit(omega, 60, 0, 60), 20);
  EXPECT_NE(omega, missing);
  EXPECT_NE(text.draw({"é"}, 60, height), text.draw({"e"}, 60, height));
}

TEST(WindowStrip, LongTextWrapsIntoMoreLinesAndTheStripGrows) {
  StripText text;
  text.size_for(640, 500);
  const Lines one{"LAB> threshold soft universal"};
  std::string long_message;
  for (int i = 0; i < 12; ++i) long_message += "SIDES DIFFER: E REBUILDS WITH ANOTHER WAVELET ";
  const Lines long_one{long_message};
  const int short_h = text.height_for(one, 640), long_h = text.height_for(long_one, 640);
  EXPECT_EQ(short_h, text.line_height() + 2 * (text.line_height() / 4));
  EXPECT_GT(long_h, 5 * text.line_height());
  // Every line of it is drawn: the last one too.
  const std::vector<uint32_t> drawn = text.draw(long_one, 640, long_h);
  int last_lit = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i)
    if ((drawn[i] & 0xFF) > 127) last_lit = static_cast<int>(i / 640);
  EXPECT_GT(last_lit, long_h - 2 * text.line_height());
  // Letters follow the window: larger on a projector.
  StripText large;
  large.size_for(1920, 1080);
  EXPECT_GT(large.line_height(), 2 * text.line_height());
}

}  // namespace
