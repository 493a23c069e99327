// Golden images where the pixels are the point: each case draws on a VGA screen
// and compares a small crop with tests/data/golden/NAME.png. On a mismatch the
// actual crop and a diff (white: differs, grey: lit in both) are written to
// golden-failures/ in the working folder. To record the images anew:
//   WAVEDEMO_REGOLD=1 build/release/tests/wavedemo_tests --gtest_filter='Golden*'
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform_support.h"

namespace {

struct GoldenCase {
  const char* name;
  int width, height;  // the crop from (0, 0)
  std::function<void()> draw;
};

void panel_style(int16_t mult_y, int16_t div_y) {
  settextstyle(font_small, direction_horizontal, size_user);
  setusercharsize(7, 6, mult_y, div_y);
}

const GoldenCase golden_cases[] = {
    {"lines", 48, 48,
     [] {
       const int ends[][2] = {{47, 24}, {47, 36}, {47, 47}, {36, 47}, {24, 47}, {12, 47}, {0, 47}, {0, 36},
                              {0, 24}, {0, 12}, {0, 0}, {12, 0}, {24, 0}, {36, 0}, {47, 0}, {47, 12}};
       for (auto [x, y] : ends) line(24, 24, x, y);
     }},
    {"clipped_lines", 48, 40,
     [] {
       rectangle(7, 7, 40, 32);
       setviewport(8, 8, 39, 31, 1);
       line(-50, -3, 90, 40);
       line(-20, 60, 45, -30);
       line(16, -100, 17, 100);
       line(-1000, 11, 1000, 12);
     }},
    {"bars_and_rectangles", 32, 20,
     [] {
       rectangle(1, 1, 30, 18);
       bar(4, 4, 14, 15);
       setfillstyle(fill_empty, 0);
       bar(6, 6, 8, 8);
       setfillstyle(fill_solid, colour_white);
       rectangle(17, 4, 17, 15);
       rectangle(20, 4, 27, 4);
     }},
    {"stroked_cga", 200, 20,
     [] {
       panel_style(1, 1);
       outtextxy(0, 0, "(A)LPHA: 0.5E-3 a - f");
       outtextxy(0, 9, "ESC - EXIT PROGRAM");
     }},
    {"stroked_vga", 200, 44,
     [] {
       panel_style(24, 10);
       outtextxy(0, 0, "(A)LPHA: 0.5E-3");
       outtextxy(0, 22, "MW&@ a - f");
     }},
    {"stroked_right_justified", 120, 16,
     [] {
       panel_style(175, 100);
       settextjustify(justify_right, justify_top);
       outtextxy(119, 0, "DETAIL LEVEL");
       settextjustify(justify_left, justify_top);
     }},
    {"bitmap_text", 96, 16,
     [] {
       outtextxy(0, 0, "Esc - EXIT");
       outtextxy(4, 8, "-1.2e-05{}");
     }},
};

std::vector<uint8_t> crop(int width, int height) {
  std::vector<uint8_t> grey;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) grey.push_back(headless_pixel(x, y) ? 255 : 0);
  return grey;
}

TEST(Golden, DrawingsMatchTheirRecordedImages) {
  const std::filesystem::path golden_dir = std::filesystem::path(WAVEDEMO_TEST_DATA) / "golden";
  const bool regold = std::getenv("WAVEDEMO_REGOLD") != nullptr;
  for (const GoldenCase& c : golden_cases) {
    SCOPED_TRACE(c.name);
    open_headless(adapter_vga);
    c.draw();
    const std::vector<uint8_t> actual = crop(c.width, c.height);
    const std::string golden = (golden_dir / (std::string(c.name) + ".png")).string();
    if (regold) {
      ASSERT_TRUE(write_grey_png(golden, actual.data(), c.width, c.height)) << golden;
      continue;
    }
    std::vector<uint8_t> expected;
    int width = 0, height = 0;
    ASSERT_TRUE(read_grey_png(golden, expected, width, height)) << golden << " is missing; record it with WAVEDEMO_REGOLD=1";
    if (width == c.width && height == c.height && expected == actual) continue;

    std::filesystem::create_directories("golden-failures");
    const std::string base = (std::filesystem::path("golden-failures") / c.name).string();
    std::vector<uint8_t> diff(actual.size(), 0);
    for (std::size_t i = 0; i < diff.size(); ++i)
      diff[i] = i >= expected.size() || expected[i] != actual[i] ? 255 : actual[i] ? 64 : 0;
    write_grey_png(base + ".actual.png", actual.data(), c.width, c.height);
    write_grey_png(base + ".diff.png", diff.data(), c.width, c.height);
    ADD_FAILURE() << c.name << " differs from " << golden << "; see " << std::filesystem::absolute(base)
                  << ".actual.png and .diff.png";
  }
}

}  // namespace
