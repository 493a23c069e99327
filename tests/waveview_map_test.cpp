// The wavelet view's map page: the curve of two vanishing moments where its
// equation puts it, in its own grey; the marks where the angles are; the figures
// at both sides' points; and the page and property the settings ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/named_wavelets.h"
#include "engine/response.h"
#include "engine/wavelet.h"
#include "frontends/view_hook.h"
#include "platform/grey_levels.h"
#include "platform/machine.h"
#include "platform/png_file.h"
#include "platform_support.h"
#include "state/app_state.h"
#include "waveview/family_map.h"
#include "waveview/wavelet_view.h"

namespace {

constexpr double pi = std::numbers::pi;

// The adapters' view sizes, and an odd size no adapter has.
const std::pair<int, int> view_sizes[] = {{640, 480}, {640, 350}, {720, 348}, {640, 200}};

double equation(double alpha, double beta) { return std::cos(beta) - std::cos(alpha) - 0.5; }

// The map's units: u across from alpha = -pi, v down from beta = pi, one a pixel.
double alpha_at(double u, int size) { return -pi + u * 2.0 * pi / size; }
double beta_at(double v, int size) { return pi - v * 2.0 * pi / size; }

using Pixel = std::pair<int, int>;

// The 8-connected pieces of a set of pixels.
std::vector<std::set<Pixel>> pieces(const std::set<Pixel>& pixels) {
  std::vector<std::set<Pixel>> out;
  std::set<Pixel> left = pixels;
  while (!left.empty()) {
    std::set<Pixel> piece;
    std::vector<Pixel> todo{*left.begin()};
    left.erase(left.begin());
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      piece.insert({x, y});
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (auto it = left.find({x + dx, y + dy}); it != left.end()) {
            todo.push_back(*it);
            left.erase(it);
          }
    }
    out.push_back(piece);
  }
  return out;
}

void check_curve(int size) {
  SCOPED_TRACE("map of " + std::to_string(size) + " pixels");
  std::set<Pixel> curve;
  for (const CurvePixel& c : two_moment_curve(size)) {
    ASSERT_TRUE(c.x >= 0 && c.x < size && c.y >= 0 && c.y < size) << c.x << "," << c.y;
    EXPECT_TRUE(curve.insert({c.x, c.y}).second) << "twice: " << c.x << "," << c.y;
    // The curve passes through the pixel: the equation changes sign over its square,
    // so the pixel's centre is within half a pixel of it each way.
    double lowest = INFINITY, highest = -INFINITY;
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j) {
        const double f = equation(alpha_at(c.x + i / 8.0, size), beta_at(c.y + j / 8.0, size));
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
      }
    EXPECT_TRUE(lowest <= 0.0 && highest >= 0.0) << "off the curve: " << c.x << "," << c.y;
  }
  // Two unbroken pieces on the square: the curve closes round (pi, 0) across its
  // left and right edges.
  const std::vector<std::set<Pixel>> parts = pieces(curve);
  ASSERT_EQ(parts.size(), 2u);
  for (const std::set<Pixel>& part : parts)
    EXPECT_TRUE(std::any_of(part.begin(), part.end(), [&](const Pixel& p) { return p.first == 0 || p.first == size - 1; }));
  // And nothing of it missing: every point along it is at most a pixel from a
  // drawn one.
  for (int k = 0; k <= 20000; ++k) {
    const double alpha = pi / 3.0 + (2.0 * pi / 3.0) * k / 20000.0;
    const double beta = std::acos(std::min(1.0, std::cos(alpha) + 0.5));
    for (const auto& [a, b] : {std::pair(alpha, beta), std::pair(alpha, -beta), std::pair(-alpha, beta), std::pair(-alpha, -beta)}) {
      const int x = std::min(static_cast<int>((a + pi) / (2.0 * pi) * size), size - 1);
      const int y = std::min(static_cast<int>((pi - b) / (2.0 * pi) * size), size - 1);
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = curve.count({x + dx, y + dy}) > 0;
      ASSERT_TRUE(near) << "no curve pixel near (" << a << ", " << b << ")";
    }
  }
}

TEST(FamilyMap, CurveLiesOnItsEquationAndIsUnbroken) {
  for (const auto& [width, height] : view_sizes) check_curve(map_box(width, height).size);
  check_curve(37);
}

TEST(FamilyMap, LevelsFollowEachScale) {
  struct Case {
    FamilyProperty property;
    WaveletProperties p;
    uint8_t level;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {FamilyProperty::smoothness, {.smoothness = 0.5}, 5},
      {FamilyProperty::smoothness, {.smoothness = 1.0}, 10},
      {FamilyProperty::smoothness, {.smoothness = 3.0 - std::log2(3.0)}, 15},
      {FamilyProperty::smoothness, {.smoothness = -0.2}, 0},
      {FamilyProperty::smoothness, {.smoothness = nan}, 0},
      {FamilyProperty::stopband, {.stopband = 0.5 - 1.0 / pi}, 4},
      {FamilyProperty::stopband, {.stopband = 0.64}, 15},
      {FamilyProperty::moments, {.distance = 0.0}, 0},
      {FamilyProperty::moments, {.distance = 1e-3}, 0},
      {FamilyProperty::moments, {.distance = 0.1}, 8},
      {FamilyProperty::moments, {.distance = 10.0}, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(map_level(c.property, c.p), c.level) << static_cast<int>(c.property);
}

// The two points with three moments, and each named wavelet at the angles that
// design it, labelled as the lab names it.
TEST(FamilyMap, MarksThePointsWithThreeMomentsAndTheNamedWavelets) {
  std::vector<std::pair<double, double>> three;
  std::set<std::string> labels;
  for (const MapMark& m : map_marks()) {
    double h[6];
    design_wavelet(m.alpha, m.beta, h);
    if (m.kind == MapMark::three_moments) {
      EXPECT_EQ(vanishing_moments(h), 3) << m.alpha << " " << m.beta;
      three.emplace_back(m.alpha, m.beta);
      continue;
    }
    labels.insert(m.label);
    std::string name = m.label;
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const NamedWavelet* named = find_named_wavelet(name);
    ASSERT_NE(named, nullptr) << m.label;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(h[k], named->wavelet[k], 1e-12) << m.label << " " << k;
  }
  EXPECT_EQ(labels, (std::set<std::string>{"HAAR", "D4", "D6", "C6"}));
  ASSERT_EQ(three.size(), 2u);
  EXPECT_NEAR(three[0].first, -three[1].first, 1e-12);
  EXPECT_NEAR(three[0].second, -three[1].second, 1e-12);
}

AppState state_at(double d_alpha, double d_beta, double r_alpha, double r_beta) {
  AppState app;
  init_state(app);
  app.decomposition.alpha = d_alpha;
  app.decomposition.beta = d_beta;
  redesign_side(app, app.decomposition);
  app.reconstruction.alpha = r_alpha;
  app.reconstruction.beta = r_beta;
  redesign_side(app, app.reconstruction);
  return app;
}

ViewSettings map_of(FamilyProperty property) { return {.page = ViewPage::map, .map_property = property}; }

std::vector<uint8_t> pixels_of(const WaveletView& view) {
  const Framebuffer f = view.frame();
  return {f.pixels, f.pixels + static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height)};
}

// Where the marks and their labels may cover the map.
bool near_a_mark(int x, int y, const AppState& app, const MapBox& box) {
  auto near = [&](double alpha, double beta, int across, int down) {
    return std::abs(x - (box.left + map_column(alpha, box.size))) <= across &&
           std::abs(y - (box.top + map_row(beta, box.size))) <= down;
  };
  for (const NamedWavelet& w : named_wavelets()) {
    const WaveletAngles at = angles_for_wavelet(w.wavelet);
    if (near(at.alpha, at.beta, 60, 6) || near(-at.alpha, -at.beta, 6, 6)) return true;
  }
  return near(app.decomposition.alpha, app.decomposition.beta, 10, 10) ||
         near(app.reconstruction.alpha, app.reconstruction.beta, 10, 10);
}

// The curve in white where the map's greys leave it dark, and on the smoothness
// map in the grey of its own s, with two moments: brighter than any grid point,
// none of which has more than one moment and s above 1.
TEST(FamilyMap, DrawsTheCurveInItsOwnGrey) {
  open_headless(adapter_vga);
  const AppState app = state_at(-2.0, 2.5, -2.5, 2.0);
  WaveletView view(headless_screen_width(), headless_screen_height());
  const MapBox box = map_box(headless_screen_width(), headless_screen_height());
  const std::vector<CurvePixel> curve = two_moment_curve(box.size);
  std::set<Pixel> on_curve;
  for (const CurvePixel& c : curve) on_curve.insert({box.left + c.x, box.top + c.y});
  const uint8_t level_of_one = map_level(FamilyProperty::smoothness, {.smoothness = 1.0});
  for (const FamilyProperty property : {FamilyProperty::smoothness, FamilyProperty::stopband, FamilyProperty::moments}) {
    SCOPED_TRACE(static_cast<int>(property));
    view.draw(app, map_of(property));
    const std::vector<uint8_t> shown = pixels_of(view);
    auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * headless_screen_width() + x]; };
    int brighter = 0;
    for (const CurvePixel& c : curve) {
      const int x = box.left + c.x, y = box.top + c.y;
      if (near_a_mark(x, y, app, box)) continue;
      uint8_t expected = grey_levels - 1;
      if (property == FamilyProperty::smoothness) {
        double h[6];
        design_wavelet(c.alpha, c.beta, h);
        const WaveletProperties p = wavelet_properties(std::span<const double, 6>(h, 6));
        ASSERT_EQ(p.moments, 2) << c.alpha << " " << c.beta;
        expected = map_level(property, p);
        brighter += expected > level_of_one;
      }
      ASSERT_EQ(at(x, y), expected) << x << "," << y;
    }
    if (property != FamilyProperty::smoothness) continue;
    EXPECT_GT(brighter, 50);
    for (int y = box.top; y < box.top + box.size; ++y)
      for (int x = box.left; x < box.left + box.size; ++x)
        if (!on_curve.count({x, y}) && !near_a_mark(x, y, app, box)) {
          ASSERT_LE(at(x, y), level_of_one) << x << "," << y;
        }
  }
}

// Each side's square where its angles put it: the decomposition side's solid, the
// reconstruction side's dashed and larger, as the view draws the sides' curves.
TEST(FamilyMap, MarksBothSidesApart) {
  open_headless(adapter_ega_mono);
  const AppState app = state_at(-2.0, 2.5, 2.5, -2.0);
  WaveletView view(headless_screen_width(), headless_screen_height());
  const MapBox box = map_box(headless_screen_width(), headless_screen_height());
  view.draw(app, map_of(FamilyProperty::stopband));
  const std::vector<uint8_t> shown = pixels_of(view);
  auto ring = [&](const TransformSide& side, int radius) {
    const int cx = box.left + static_cast<int>((side.alpha + pi) / (2.0 * pi) * box.size);
    const int cy = box.top + static_cast<int>((pi - side.beta) / (2.0 * pi) * box.size);
    std::string lit;
    for (int i = -radius; i < radius; ++i)
      lit += shown[static_cast<std::size_t>(cy - radius) * headless_screen_width() + cx + i] ? '#' : '.';
    return lit;
  };
  EXPECT_EQ(ring(app.decomposition, 5), "##########");
  EXPECT_EQ(ring(app.decomposition, 4), "........");
  EXPECT_EQ(ring(app.reconstruction, 8), "##..##..##..##..");
  EXPECT_EQ(ring(app.reconstruction, 9), "..................");
}

// What the page writes: its name and, for each side, the figures of its wavelet.
TEST(FamilyMap, WritesThePageAndBothSidesFigures) {
  open_headless(adapter_cga);
  std::vector<std::string> texts;
  ScreenTextWatch watch;
  watch.drawn = [&](const ClipRect&, const char* t) { texts.push_back(t); };
  machine_watch_target_texts(watch);
  // The six-tap wavelet with three moments, as its angles are typed; the two-tap one.
  const AppState app = state_at(1.3598037324418, -0.7821063847444, 0.0, 0.0);
  WaveletView view(headless_screen_width(), headless_screen_height());
  auto has = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  const std::pair<FamilyProperty, const char*> names[] = {
      {FamilyProperty::smoothness, "MAP OF THE TWO-ANGLE FAMILY: SMOOTHNESS"},
      {FamilyProperty::stopband, "MAP OF THE TWO-ANGLE FAMILY: STOPBAND ENERGY"},
      {FamilyProperty::moments, "MAP OF THE TWO-ANGLE FAMILY: DISTANCE TO TWO MOMENTS"}};
  for (const auto& [property, name] : names) {
    texts.clear();
    view.draw(app, map_of(property));
    EXPECT_TRUE(has(name)) << name;
  }
  for (const char* figure : {"DECOMPOSITION", "ALPHA     1.359804", "BETA      -0.782106", "S         1.415037",
                             "STOPBAND  0.104765", "MOMENTS   3", "TAPS      6", "RECONSTRUCTION", "ALPHA     0.000000",
                             "S         0.500000", "STOPBAND  0.181690", "MOMENTS   1", "TAPS      2", "HAAR", "D4", "D6",
                             "C6"})
    EXPECT_TRUE(has(figure)) << figure;
}

// The first page unless the settings ask for the map; the map's greys follow the
// property, and of the state it shows only the sides' marks and figures.
TEST(WaveletViewPages, DrawsThePageTheSettingsAskFor) {
  open_headless(adapter_cga);
  const AppState app = state_at(1.2, -0.5, 0.7, 0.0);
  WaveletView view(headless_screen_width(), headless_screen_height());
  view.draw(app);
  const std::vector<uint8_t> first = pixels_of(view);
  std::vector<uint8_t> maps[3];
  for (int p = 0; p < 3; ++p) {
    view.draw(app, map_of(static_cast<FamilyProperty>(p)));
    maps[p] = pixels_of(view);
    EXPECT_NE(maps[p], first);
    for (int q = 0; q < p; ++q) EXPECT_NE(maps[p], maps[q]) << p << " " << q;
  }
  view.draw(app, {.common_scale = false, .page = ViewPage::wavelets, .map_property = FamilyProperty::moments});
  EXPECT_EQ(pixels_of(view), first) << "the map left its mark on the first page";

  const AppState moved = state_at(-1.0, 2.0, -2.0, 1.0);
  view.draw(moved, map_of(FamilyProperty::smoothness));
  const std::vector<uint8_t> other = pixels_of(view);
  const MapBox box = map_box(headless_screen_width(), headless_screen_height());
  for (int y = box.top; y < box.top + box.size; ++y)
    for (int x = box.left; x < box.left + box.size; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * headless_screen_width() + x;
      if (other[i] != maps[0][i]) {
        ASSERT_TRUE(near_a_mark(x, y, app, box) || near_a_mark(x, y, moved, box)) << x << "," << y;
      }
    }
}

// The front ends' hook hands the backend the page its settings name, in greys.
TEST(WaveletViewPages, TheHookShowsTheMapItsSettingsName) {
  headless_install(adapter_vga);
  int16_t driver = adapter_detect, mode = 0;
  initgraph(&driver, &mode, "");
  ViewSettings settings = map_of(FamilyProperty::moments);
  const auto show = wavelet_view_between_commands(&settings);
  const AppState app = state_at(1.0, 0.3, 0.0, 0.0);
  show(app);
  WaveletView view(headless_screen_width(), headless_screen_height());
  view.draw(app, settings);
  std::vector<uint8_t> expected = pixels_of(view);
  for (uint8_t& g : expected) g = grey_of(g);
  ASSERT_TRUE(headless_save_view_png("map.png"));
  std::vector<uint8_t> saved;
  int width = 0, height = 0;
  ASSERT_TRUE(read_grey_png("map.png", saved, width, height));
  EXPECT_EQ(saved, expected);
  std::remove("map.png");
}

}  // namespace
