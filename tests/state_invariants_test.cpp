// The soak's and the fuzz targets' own checks: a lit pixel beside the viewport is
// found wherever it is, and a reset of the scratch directory undoes whatever a key
// sequence did to its files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "display/levels_view.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "state_invariants.h"

namespace {

// Coordinates count from the top left of the whole screen, not of the viewport. An empty `fault`
// marks a pixel inside the viewport, where light is allowed: column 39 is still margin, column 40
// is not.
struct PixelCase {
  int x, y;
  const char* fault;
};

TEST(StateInvariants, ALitPixelIsReportedBesideTheViewportOnly) {
  const PixelCase cases[] = {
      {0, 0, "pixel (0, 0) beside the viewport is lit"},
      {39, 0, "pixel (39, 0) beside the viewport is lit"},
      {680, 0, "pixel (680, 0) beside the viewport is lit"},
      {719, 200, "pixel (719, 200) beside the viewport is lit"},
      {0, 201, "pixel (0, 201) beside the viewport is lit"},
      {39, 347, "pixel (39, 347) beside the viewport is lit"},
      {719, 347, "pixel (719, 347) beside the viewport is lit"},
      {40, 347, ""},
      {679, 0, ""},
  };
  AppState app;
  start_program(app);
  // The untouched screen has to pass first, or a fault already present would hide the one each
  // case plants.
  ASSERT_EQ(check_invariants(app), "");
  Machine& m = machine();
  for (const PixelCase& c : cases) {
    // Pixels lie row by row, so with a width of 720 the pixel (39, 347) is entry 347 * 720 + 39 =
    // 249879.
    uint8_t& pixel = m.pixels[static_cast<std::size_t>(c.y) * m.width + c.x];
    // Put back after the check, since only the first fault is reported and a pixel left lit could
    // mask a later case.
    const uint8_t was = pixel;
    pixel = 15;
    EXPECT_EQ(check_invariants(app), c.fault) << c.x << ", " << c.y;
    pixel = was;
  }
  // Of two, the first in reading order.
  m.pixels[static_cast<std::size_t>(9) * m.width + 700] = 15;
  // This one is further left but a row lower: entry 7203 against 7180 for (700, 9). A scan by
  // columns would name it first and fail here.
  m.pixels[static_cast<std::size_t>(10) * m.width + 3] = 15;
  EXPECT_EQ(check_invariants(app), "pixel (700, 9) beside the viewport is lit");
}

// The second start copies the first one's screen: it must be the one drawing gives.
TEST(StateInvariants, EveryStartShowsTheScreenDrawingGives) {
  AppState app;
  start_program(app);
  start_program(app);
  // Both are copies, because draw_levels works on the same machine and would otherwise change what
  // it is compared with.
  const std::vector<uint8_t> started = machine().pixels;
  const DrawingState started_drawing = machine();
  draw_levels(app);
  EXPECT_TRUE(machine().pixels == started);
  // Only the fields listed here are compared, so one added to DrawingState goes unchecked until it
  // is added here too.
  const auto fields = [](const DrawingState& d) {
    return std::vector<int>{d.origin_x,    d.origin_y,    d.viewport.left, d.viewport.top, d.viewport.right,
                            d.viewport.bottom, d.clip.left, d.clip.top,  d.clip.right,  d.clip.bottom,
                            d.fill_colour, d.stroked,     d.text_size,   d.mult_x,      d.div_x,
                            d.mult_y,      d.div_y,       d.justify_h,   d.justify_v};
  };
  EXPECT_EQ(fields(machine()), fields(started_drawing));
}

namespace fs = std::filesystem;

// Every entry of the directory with its kind, mode and contents.
std::map<std::string, std::string> listing(const fs::path& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    struct stat info {};
    // lstat describes a link itself; stat would show the file it points to, and a link left in
    // place of a file could pass for one.
    lstat(entry.path().c_str(), &info);
    std::ostringstream described;
    described << std::oct << info.st_mode << ' ';
    // An empty file inserts nothing and sets the stream's failbit, which does no harm as the mode
    // is already written and nothing follows.
    if (S_ISREG(info.st_mode)) described << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    entries[fs::relative(entry.path(), directory).string()] = described.str();
  }
  return entries;
}

// Creates or truncates the file. The temporary stream closes at the end of the statement, so the
// text is written out before a reset looks.
void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct ChangeCase {
  const char* what;
  std::function<void(const fs::path&)> change;
};

// The cases share one directory and run in order, each relying on the reset before it.
TEST(ScratchDirectory, AResetUndoesWhatEverAKeySequenceChanged) {
  const ScratchDirectory directory;
  directory.reset();
  const auto fresh = listing(directory.path());
  ASSERT_EQ(fresh.size(), 9u);
  const ChangeCase cases[] = {
      {"nothing", [](const fs::path&) {}},
      {"a file rewritten, same length", [](const fs::path& d) {
         // The file is read whole before put truncates it. Flipping one bit of the middle byte
         // keeps the length, so a comparison of sizes alone would miss it; file 3 must not be
         // empty.
         std::ostringstream text;
         text << std::ifstream(d / "3", std::ios::binary).rdbuf();
         std::string changed = text.str();
         changed[changed.size() / 2] ^= 1;
         put(d / "3", changed);
       }},
      {"a file grown", [](const fs::path& d) { std::ofstream(d / "6", std::ios::app) << "1\n"; }},
      {"a file emptied", [](const fs::path& d) { put(d / "1", ""); }},
      {"the empty file filled", [](const fs::path& d) { put(d / "8", "1\n2\n"); }},
      {"a file removed", [](const fs::path& d) { fs::remove(d / "5"); }},
      {"a file added", [](const fs::path& d) { put(d / "OUT", "1\n2\n"); }},
      {"a file's mode", [](const fs::path& d) { fs::permissions(d / "2", fs::perms::owner_read); }},
      {"a file made a link", [](const fs::path& d) {
         // The name must be free before a link can take it.
         fs::remove(d / "4");
         fs::create_symlink("1", d / "4");
       }},
      {"a file in the directory", [](const fs::path& d) { put(d / "9" / "X", ""); }},
      {"the directory made a file", [](const fs::path& d) {
         // remove takes a directory only when it is empty, so this also needs the previous reset
         // to have deleted 9/X.
         fs::remove(d / "9");
         put(d / "9", "");
       }},
  };
  for (const ChangeCase& c : cases) {
    c.change(directory.path());
    directory.reset();
    EXPECT_EQ(listing(directory.path()), fresh) << c.what;
  }
}

}  // namespace
