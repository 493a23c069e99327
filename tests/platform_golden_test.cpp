// Golden images where the pixels are the point: the drawing cases draw on a VGA
// screen and compare a small crop with tests/data/golden/NAME.png; the screen
// cases run wavedemo-play on a script on each adapter and compare the whole
// screen it ends on with tests/data/golden/screens/NAME-ADAPTER.png. On a mismatch
// the actual picture and a diff (white: differs, grey: lit in both) are written
// to golden-failures/ in the working folder. The view cases compare the wavelet
// view with tests/data/golden/view/NAME-ADAPTER.png, its map page with
// tests/data/golden/view/map-PROPERTY-ADAPTER.png, its signals page with
// tests/data/golden/view/signals-ADAPTER.png. To record the images anew:
//   WAVEDEMO_REGOLD=1 build/release/tests/wavedemo_tests --gtest_filter='Golden*'
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/named_wavelets.h"
#include "platform/grey_levels.h"
#include "platform/png_file.h"
#include "platform_support.h"
#include "state/app_state.h"
#include "view_support.h"
#include "waveview/wavelet_view.h"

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
       const int16_t ends[][2] = {{47, 24}, {47, 36}, {47, 47}, {36, 47}, {24, 47}, {12, 47}, {0, 47}, {0, 36},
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
    // Every sub-pixel start of a glyph at an uneven user size, cut by a viewport
    // through the middle of letters on all four sides.
    {"stroked_clipped", 160, 40,
     [] {
       settextstyle(font_small, direction_horizontal, size_user);
       setusercharsize(13, 9, 5, 3);
       rectangle(9, 6, 150, 29);
       setviewport(10, 7, 149, 28, 1);
       outtextxy(-4, -3, "WAVELET (A)LPHA: 0.5E-3");
       outtextxy(-9, 16, "MW&@ a - f #%$ 9876");
       setviewport(0, 0, 639, 479, 1);
       setusercharsize(1, 1, 1, 1);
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

const std::filesystem::path golden_dir = std::filesystem::path(WAVEDEMO_TEST_DATA) / "golden";

bool regolding() { return std::getenv("WAVEDEMO_REGOLD") != nullptr; }

// Compares `actual` with the image NAME.png under the golden folder, or records
// it there when regolding.
void expect_golden(const std::string& name, const std::vector<uint8_t>& actual, int width, int height) {
  const std::filesystem::path golden = golden_dir / (name + ".png");
  if (regolding()) {
    std::filesystem::create_directories(golden.parent_path());
    ASSERT_TRUE(write_grey_png(golden.string(), actual.data(), width, height)) << golden;
    return;
  }
  std::vector<uint8_t> expected;
  int expected_width = 0, expected_height = 0;
  ASSERT_TRUE(read_grey_png(golden.string(), expected, expected_width, expected_height))
      << golden << " is missing; record it with WAVEDEMO_REGOLD=1";
  if (expected_width == width && expected_height == height && expected == actual) return;

  const std::filesystem::path base = std::filesystem::path("golden-failures") / name;
  std::filesystem::create_directories(base.parent_path());
  std::vector<uint8_t> diff(actual.size(), 0);
  for (std::size_t i = 0; i < diff.size(); ++i)
    diff[i] = i >= expected.size() || expected[i] != actual[i] ? 255 : actual[i] ? 64 : 0;
  write_grey_png(base.string() + ".actual.png", actual.data(), width, height);
  write_grey_png(base.string() + ".diff.png", diff.data(), width, height);
  ADD_FAILURE() << name << " (" << width << "x" << height << ") differs from " << golden.string() << " ("
                << expected_width << "x" << expected_height << "); see " << std::filesystem::absolute(base).string()
                << ".actual.png and .diff.png";
}

TEST(Golden, DrawingsMatchTheirRecordedImages) {
  for (const GoldenCase& c : golden_cases) {
    SCOPED_TRACE(c.name);
    open_headless(adapter_vga);
    c.draw();
    expect_golden(c.name, crop(c.width, c.height), c.width, c.height);
  }
}

// The adapters a page of the view is recorded on, and the view's pixels as the
// greys every surface shows.
const std::pair<const char*, int16_t> view_adapters[] = {
    {"vga", adapter_vga}, {"ega-mono", adapter_ega_mono}, {"hercules", adapter_hercules}, {"cga", adapter_cga}};

void expect_view_golden(const std::string& name, const WaveletView& view) {
  const Framebuffer f = view.frame();
  std::vector<uint8_t> grey(f.pixels, f.pixels + static_cast<std::size_t>(f.width) * f.height);
  for (uint8_t& g : grey) g = grey_of(g);
  expect_golden(name, grey, f.width, f.height);
}

// The map page in each of its greys, with the decomposition side on the six-tap
// wavelet with three moments and the reconstruction side on the coiflet, whose
// marks then cover two named ones.
TEST(Golden, ViewMapPageMatchesItsRecordedImages) {
  const std::pair<const char*, FamilyProperty> properties[] = {{"smoothness", FamilyProperty::smoothness},
                                                               {"stopband", FamilyProperty::stopband},
                                                               {"moments", FamilyProperty::moments}};
  for (const auto& [adapter_name, adapter] : view_adapters) {
    open_headless(adapter);
    AppState app;
    init_state(app);
    app.decomposition.alpha = 1.3598037324418;
    app.decomposition.beta = -0.7821063847444;
    redesign_side(app, app.decomposition);
    const WaveletAngles coiflet = angles_for_wavelet(find_named_wavelet("c6")->wavelet);
    app.reconstruction.alpha = coiflet.alpha;
    app.reconstruction.beta = coiflet.beta;
    redesign_side(app, app.reconstruction);
    WaveletView view(headless_screen_width(), headless_screen_height());
    for (const auto& [property_name, property] : properties) {
      const std::string name = std::string("view/map-") + property_name + "-" + adapter_name;
      SCOPED_TRACE(name);
      view.draw(app, {.page = ViewPage::map, .map_property = property});
      expect_view_golden(name, view);
    }
  }
}

// The signals page on the start sine decomposed with the six-tap wavelet and
// rebuilt with the four-tap one (E, T, A and B, C, E): the output late, the
// difference a sine of its own.
TEST(Golden, ViewSignalsPageMatchesItsRecordedImages) {
  for (const auto& [adapter_name, adapter] : view_adapters) {
    const std::string name = std::string("view/signals-") + adapter_name;
    SCOPED_TRACE(name);
    open_headless(adapter);
    const AppState app = start_sine_rebuilt_with(1.0471975511966, 0.0);
    WaveletView view(headless_screen_width(), headless_screen_height());
    view.draw(app, {.page = ViewPage::signals});
    expect_view_golden(name, view);
  }
}

#ifdef WAVEDEMO_PLAY
struct ScreenCase {
  const char* name;
  const char* keys;  // a key script; the screen it ends on is compared
};

const ScreenCase screen_cases[] = {
    {"start", ""},
    {"parameters", "{F1}E"},
    {"reconstruction", "{F1}ETCE"},
    {"scrolled", "{F1}ETCE{PgDn}"},
    {"table-first-page", "{F1}ETCEV"},
    {"table-second-page", "{F1}ETCEV{PgDn}"},
    // Entries while they wait for Enter: the depth between TOP and LEVELS, the
    // name above an untouched LENGTH.
    {"prune-depth-typed", "{F1}ETCEP3"},
    {"file-name-typed", "{F1}EIRUN/(2)_Q;X,Y$"},
};

// Runs wavedemo-play on `keys` in `work` until the script runs out; the final
// screen is work/final.png, and with the view work/view/final.png.
void play_until_out(const std::filesystem::path& work, const char* keys, const char* adapter, bool view) {
  const std::filesystem::path script = work / "script.keys";
  std::ofstream(script, std::ios::binary) << keys;
  std::filesystem::remove(work / "final.png");
  std::filesystem::remove_all(work / "view");
  const std::string command = "cd '" + work.string() + "' && " + WAVEDEMO_PLAY + " --adapter " + adapter +
                              " --shots . " + (view ? "--view-shots view " : "") + "script.keys >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << command << ": the script should run out";
}

void expect_golden_file(const std::string& name, const std::filesystem::path& shot) {
  std::vector<uint8_t> actual;
  int width = 0, height = 0;
  ASSERT_TRUE(read_grey_png(shot.string(), actual, width, height)) << shot;
  expect_golden(name, actual, width, height);
}

// The same main screens with the wavelet view drawn after every command.
TEST(Golden, ScreensMatchTheirRecordedImagesAlsoWithTheView) {
  const std::filesystem::path work = std::filesystem::absolute("golden-screens");
  std::filesystem::create_directories(work);
  for (const ScreenCase& c : screen_cases) {
    for (const char* adapter : {"vga", "ega-mono", "hercules", "cga"}) {
      for (bool view : {false, true}) {
        const std::string name = std::string(c.name) + "-" + adapter;
        SCOPED_TRACE(name + (view ? " with the view" : ""));
        play_until_out(work, c.keys, adapter, view);
        if (view && regolding()) continue;
        expect_golden_file("screens/" + name, work / "final.png");
      }
    }
  }
  std::filesystem::remove_all(work);
}

// The view in states that tell its parts apart: the start (both sides the same
// two-tap wavelet, nothing decomposed), a six-tap decomposition rebuilt with the
// four-tap wavelet (one sample apart), the impulse example on four levels, the
// start signal rebuilt at four levels, which leaves its last samples unwritten,
// and a noisy sine whose graphs share one scale, on VGA and CGA. Each shows the
// energy per level.
const ScreenCase view_cases[] = {
    {"start", ""},
    {"mismatched", "{F1}A1.3598037324418{Enter}B-.7821063847444{Enter}ETA1.0471975511966{Enter}CE"},
    {"impulse", "{F1}IIMPULSE.TXT{Enter}L4{Enter}A1.0471975511966{Enter}E"},
    {"deep", "{F1}L4{Enter}ETCE"},
    {"common-scale", "{lab wavelet d6}{lab signal sin(2*pi*3*t) + 0.2*noise(5)}E{lab scale common}"},
};

TEST(Golden, WaveletViewMatchesItsRecordedImages) {
  const std::filesystem::path work = std::filesystem::absolute("golden-view");
  std::filesystem::create_directories(work);
  std::filesystem::copy_file(std::filesystem::path(WAVEDEMO_SOURCE_DIR) / "examples/impulse.txt", work / "impulse.txt",
                             std::filesystem::copy_options::overwrite_existing);
  for (const ScreenCase& c : view_cases) {
    for (const char* adapter : {"vga", "cga"}) {
      const std::string name = std::string(c.name) + "-" + adapter;
      SCOPED_TRACE(name);
      play_until_out(work, c.keys, adapter, true);
      expect_golden_file("view/" + name, work / "view/final.png");
    }
  }
  std::filesystem::remove_all(work);
}
#endif

}  // namespace
