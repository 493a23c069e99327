// A click on the view's map: which angles a pixel stands for, where a click near
// the curve of two vanishing moments or a mark snaps to, and the frame typing
// them for the current side as the lab's angles command does; and the key that
// turns the view's pages only while the view is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "engine/wavelet_family.h"
#include "frame/frame.h"
#include "lab/angle_text.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "program/program.h"
#include "waveview/family_map.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr int view_w = 640, view_h = 480;

double equation(double alpha, double beta) { return std::cos(beta) - std::cos(alpha) - 0.5; }

struct Pixel {
  int x, y;
};

// The view's pixel showing the angles.
Pixel pixel_of(double alpha, double beta) {
  const MapBox box = map_box(view_w, view_h);
  return {box.left + map_column(alpha, box.size), box.top + map_row(beta, box.size)};
}

MapMark d6_mark() {
  for (const MapMark& m : map_marks())
    if (m.label == "D6") return m;
  ADD_FAILURE() << "no D6 mark";
  return {};
}

// A pixel of the drawn curve far from every mark, and one `off` pixels beside it.
Pixel curve_pixel(int off) {
  const MapBox box = map_box(view_w, view_h);
  for (const CurvePixel& c : two_moment_curve(box.size)) {
    const MapPick pick = *map_pick(box.left + c.x, box.top + c.y, view_w, view_h);
    if (pick.kind == MapPick::curve && std::abs(c.alpha - 2.0) < 0.05 && c.beta > 0)
      return {box.left + c.x + off, box.top + c.y};
  }
  ADD_FAILURE() << "no curve pixel near alpha 2";
  return {};
}

TEST(MapPick, APixelIsItsCentreAndOffTheMapIsNothing) {
  const MapBox box = map_box(view_w, view_h);
  const double step = 2.0 * pi / box.size;
  // Far from the curve and the marks: there cos beta - cos alpha is 0, not 1/2.
  const Pixel p = pixel_of(-pi / 2, -pi / 2);
  const MapPick pick = *map_pick(p.x, p.y, view_w, view_h);
  EXPECT_EQ(pick.kind, MapPick::pixel);
  EXPECT_NEAR(pick.alpha, -pi + (p.x - box.left + 0.5) * step, 1e-15);
  EXPECT_NEAR(pick.beta, pi - (p.y - box.top + 0.5) * step, 1e-15);
  EXPECT_EQ(map_column(pick.alpha, box.size), p.x - box.left);
  EXPECT_EQ(map_row(pick.beta, box.size), p.y - box.top);
  for (const Pixel off : {Pixel{box.left - 1, box.top}, Pixel{box.left, box.top - 1},
                          Pixel{box.left + box.size, box.top}, Pixel{box.left, box.top + box.size}})
    EXPECT_FALSE(map_pick(off.x, off.y, view_w, view_h)) << off.x << "," << off.y;
}

TEST(MapPick, NearTheCurveOrAMarkTheClickSnapsToIt) {
  for (const int off : {0, 1, 3, -3}) {
    const Pixel p = curve_pixel(off);
    const MapPick pick = *map_pick(p.x, p.y, view_w, view_h);
    EXPECT_EQ(pick.kind, MapPick::curve) << off;
    EXPECT_LT(std::abs(equation(pick.alpha, pick.beta)), 1e-14) << off;
  }
  EXPECT_EQ(map_pick(curve_pixel(9).x, curve_pixel(9).y, view_w, view_h)->kind, MapPick::pixel);
  const MapMark d6 = d6_mark();
  for (const Pixel by : {Pixel{0, 0}, Pixel{2, -2}, Pixel{-3, 1}}) {
    const Pixel p = pixel_of(d6.alpha, d6.beta);
    const MapPick pick = *map_pick(p.x + by.x, p.y + by.y, view_w, view_h);
    EXPECT_EQ(pick.kind, MapPick::mark);
    EXPECT_EQ(pick.alpha, d6.alpha);
    EXPECT_EQ(pick.beta, d6.beta);
  }
}

// What the program holds after the frame's click and the keys it typed.
struct SideSeen {
  double alpha = 0.0, beta = 0.0;
  int moments = 0;
};
struct Clicked {
  SideSeen decomposition, reconstruction;
};

SideSeen seen(const TransformSide& side) {
  return {side.alpha, side.beta, wavelet_properties(std::span<const double, 6>(side.wavelet, 6)).moments};
}

Clicked click_in_frame(const std::string& before, Pixel at) {
  headless_install(adapter_vga);
  Frame frame;
  frame_install(frame);
  Clicked out{};
  EXPECT_FALSE(frame_type_script(frame, before));
  int empties = 0;
  headless_on_queue_empty([&] {
    if (empties++ == 0) {
      // A window's wait returns after a click; here a key without a command
      // stands for that event, so that the program polls again.
      frame_click_view(frame, at.x, at.y, view_w, view_h);
      return headless_queue_key(*key_from_name("F11"));
    }
    out = {seen(frame.waiting->decomposition), seen(frame.waiting->reconstruction)};
    headless_queue_key(key_esc);
  });
  EXPECT_EQ(program_main(frame_watch(frame, {})), 0);
  return out;
}

double as_typed(double angle) { return std::strtod(angle_text(angle).c_str(), nullptr); }

TEST(MapClick, TypesTheAnglesOfThePointForTheCurrentSide) {
  const MapMark d6 = d6_mark();
  const struct {
    Pixel at;
    int moments;
  } cases[] = {
      {pixel_of(-pi / 2, -pi / 2), 1},
      {curve_pixel(2), 2},
      {Pixel{pixel_of(d6.alpha, d6.beta).x + 2, pixel_of(d6.alpha, d6.beta).y + 1}, 3},
  };
  for (const auto& c : cases) {
    const MapPick pick = *map_pick(c.at.x, c.at.y, view_w, view_h);
    for (const bool second_side : {false, true}) {
      const Clicked run = click_in_frame(std::string("{F12}{F3}") + (second_side ? "T" : ""), c.at);
      const SideSeen& side = second_side ? run.reconstruction : run.decomposition;
      const SideSeen& other = second_side ? run.decomposition : run.reconstruction;
      EXPECT_EQ(side.alpha, as_typed(pick.alpha)) << c.at.x << "," << c.at.y;
      EXPECT_EQ(side.beta, as_typed(pick.beta));
      EXPECT_EQ(side.moments, c.moments);
      EXPECT_EQ(other.alpha, 0.0);
    }
  }
}

// F3 is the frame's only while the view is shown: else the program's double beep;
// and a click counts only on the map.
TEST(MapClick, ThePageKeyAndTheClickActOnlyWhereTheMapIsShown) {
  const Pixel d6 = pixel_of(d6_mark().alpha, d6_mark().beta);
  for (const char* script : {"", "{F3}", "{F12}", "{F12}{F3}{F3}"}) {
    const Clicked run = click_in_frame(script, d6);
    EXPECT_EQ(run.decomposition.alpha, 0.0) << script;
  }
  headless_install(adapter_vga);
  Frame frame;
  frame_install(frame);
  ASSERT_FALSE(frame_type_script(frame, "{F3}"));
  headless_on_queue_empty([] { headless_queue_key(key_esc); });
  EXPECT_EQ(program_main(frame_watch(frame, {})), 0);
  EXPECT_EQ(frame.view_settings.page, ViewPage::wavelets);
  EXPECT_NE(headless_log().find("key {F3}\nnote \"F3 HAS NO COMMAND: THE HELP PAGES LIST THE KEYS\"\n"
                                 "beep 500 50\ndelay 50\nbeep 500 50\n"),
            std::string::npos)
      << headless_log();
}

}  // namespace
