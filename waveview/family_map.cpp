#include "waveview/family_map.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

#include "engine/named_wavelets.h"
#include "engine/response.h"
#include "engine/wavelet.h"
#include "platform/graphics.h"
#include "platform/grey_levels.h"
#include "waveview/view_plots.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr int16_t text_h = 8;   // the bitmap font's cell
constexpr int16_t line_h = 10;  // a line of figures
constexpr int16_t label_chars = 3;  // "-PI" beside the map
constexpr int16_t panel_min = 21 * 8;  // the figures' column: "STOPBAND  0.104770" and room
constexpr uint8_t white = grey_levels - 1;
constexpr uint8_t black = 0;

template <typename T>
int16_t i16(T v) {
  return static_cast<int16_t>(v);
}

// How a property's values become the 16 levels: linear over low .. high, or over
// their logarithms for the distance, whose interesting values span decades.
struct MapScale {
  const char* title;    // the page's name for the property
  const char* caption;  // over the scale
  double low, high;
  const char *low_text, *high_text;
};

const MapScale scales[] = {
    {"SMOOTHNESS", "SOBOLEV EXPONENT S", 0.0, 1.5, "0", "1.5"},
    {"STOPBAND ENERGY", "SHARE ABOVE PI/2", 0.0, 0.64, "0", "0.64"},
    {"DISTANCE TO TWO MOMENTS", "MOMENT 1, LOG SCALE", -3.0, 1.0, "1E-3", "10"},
};

const MapScale& scale_of(FamilyProperty property) { return scales[static_cast<int>(property)]; }

double scaled_value(FamilyProperty property, const WaveletProperties& p) {
  switch (property) {
    case FamilyProperty::smoothness: return p.smoothness;
    case FamilyProperty::stopband: return p.stopband;
    case FamilyProperty::moments: return std::log10(p.distance);
  }
  return 0.0;
}

double wrapped(double angle) {
  if (angle >= pi) return angle - 2.0 * pi;
  if (angle < -pi) return angle + 2.0 * pi;
  return angle;
}

int16_t map_coordinate(double from_low, int size) {
  const int at = static_cast<int>(std::floor(from_low / (2.0 * pi) * size));
  return i16(std::clamp(at, 0, size - 1));
}

// Pixels written straight into the target, where the drawing calls have only
// black and white; nothing lands outside the clip.
struct Canvas {
  RenderTarget& target;
  int left, top, right, bottom;

  void put(int x, int y, uint8_t level) const {
    if (x < left || x > right || y < top || y > bottom) return;
    target.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) + static_cast<std::size_t>(x)] =
        level;
  }
  void fill(int x1, int y1, int x2, int y2, uint8_t level) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) put(x, y, level);
  }
  // A square's outline at `radius` around (x, y); dashed draws two pixels in four.
  void square(int x, int y, int radius, uint8_t level, Stroke stroke) const {
    for (int i = -radius; i < radius; ++i) {
      if (stroke == Stroke::dashed && ((i + radius) / 2) % 2 == 1) continue;
      put(x + i, y - radius, level);
      put(x + radius, y + i, level);
      put(x - i, y + radius, level);
      put(x - radius, y - i, level);
    }
  }
};

// On a black square, so that it shows on every grey: a plus for a named wavelet,
// a cross for a point with three vanishing moments.
void draw_mark(const Canvas& c, int x, int y, MapMark::Kind kind) {
  for (int i = -2; i <= 2; ++i) {
    if (kind == MapMark::named) {
      c.put(x + i, y, white);
      c.put(x, y + i, white);
    } else {
      c.put(x + i, y + i, white);
      c.put(x + i, y - i, white);
    }
  }
}

void draw_mark_ground(const Canvas& c, int x, int y) { c.fill(x - 3, y - 3, x + 3, y + 3, black); }

// A side's angles: a white square, solid or dashed as the view draws that side,
// between two black ones; the sides' squares differ in size, so both show where
// they coincide.
constexpr int side_mark_radius[2] = {5, 8};
constexpr int side_mark_reach = 9;  // the larger square's outer black

void draw_side_mark(const Canvas& c, int x, int y, int side) {
  const int radius = side_mark_radius[side];
  c.square(x, y, radius - 1, black, Stroke::solid);
  c.square(x, y, radius + 1, black, Stroke::solid);
  c.square(x, y, radius, black, Stroke::solid);
  c.square(x, y, radius, white, side == 0 ? Stroke::solid : Stroke::dashed);
}

void text(int16_t x, int16_t y, const char* s) { outtextxy(x, y, s); }

void text_right(int16_t x, int16_t y, const char* s) {
  settextjustify(justify_right, justify_top);
  outtextxy(x, y, s);
  settextjustify(justify_left, justify_top);
}

// A label over the map, on black so that it reads on any grey.
void label(int16_t x, int16_t y, const char* s) {
  setfillstyle(fill_empty, 0);
  bar(i16(x - 1), i16(y - 1), i16(x + textwidth(s)), i16(y + text_h));
  setfillstyle(fill_solid, colour_white);
  text(x, y, s);
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

// Where the figures and the scale go: beside the map, the two sides side by side
// when there is room for both, else one under the other.
struct PanelLayout {
  int16_t left, width, top;
  bool side_by_side;
  int16_t side_x(int side) const { return i16(left + (side_by_side ? side * (width / 2) : 0)); }
  int16_t side_y(int side) const { return i16(top + (side_by_side ? 0 : side * 8 * line_h)); }
  int16_t legend_y() const { return i16(top + (side_by_side ? 1 : 2) * 8 * line_h); }
};

PanelLayout panel_of(const MapBox& box, int width) {
  PanelLayout p{};
  p.left = i16(box.left + box.size + 16);
  p.width = i16(width - p.left);
  p.top = box.top;
  p.side_by_side = p.width >= 2 * panel_min;
  return p;
}

void draw_side_figures(const PanelLayout& p, int side, const TransformSide& t) {
  const int16_t x = p.side_x(side), y = p.side_y(side);
  const char* const name[2] = {"DECOMPOSITION", "RECONSTRUCTION"};
  text(x, y, name[side]);
  const int16_t sample_x = i16(x + 8 * 15);
  draw_stroke_sample(sample_x, i16(y + 3), 20, side == 0 ? Stroke::solid : Stroke::dashed);
  draw_stroke_sample(sample_x, i16(y + 4), 20, side == 0 ? Stroke::solid : Stroke::dashed);
  const WaveletProperties w = wavelet_properties(std::span<const double, 6>(t.wavelet, 6));
  char lines[6][32];
  std::snprintf(lines[0], sizeof lines[0], "ALPHA     %.6f", t.alpha);
  std::snprintf(lines[1], sizeof lines[1], "BETA      %.6f", t.beta);
  if (std::isfinite(w.smoothness))
    std::snprintf(lines[2], sizeof lines[2], "S         %.6f", w.smoothness);
  else
    std::snprintf(lines[2], sizeof lines[2], "S         -");
  std::snprintf(lines[3], sizeof lines[3], "STOPBAND  %.6f", w.stopband);
  std::snprintf(lines[4], sizeof lines[4], "MOMENTS   %d", w.moments);
  std::snprintf(lines[5], sizeof lines[5], "TAPS      %d", t.filter_length);
  for (int i = 0; i < 6; ++i) text(x, i16(y + (i + 1) * line_h), lines[i]);
}

// The scale as its 16 greys with the values at its ends, then what the marks mean.
void draw_legend_pixels(const Canvas& c, const PanelLayout& p) {
  const int cell = std::min(p.width / grey_levels, 16);
  const int y = p.legend_y() + line_h;
  for (int v = 0; v < grey_levels; ++v)
    c.fill(p.left + v * cell, y, p.left + (v + 1) * cell - 1, y + line_h - 2, static_cast<uint8_t>(v));
  const int key_y = y + 2 * line_h + 4;
  draw_mark_ground(c, p.left + 3, key_y);
  draw_mark(c, p.left + 3, key_y, MapMark::named);
  draw_mark_ground(c, p.left + 3, key_y + line_h);
  draw_mark(c, p.left + 3, key_y + line_h, MapMark::three_moments);
  c.fill(p.left, key_y + 2 * line_h, p.left + 6, key_y + 2 * line_h, white);
}

void draw_legend_text(const PanelLayout& p, const MapScale& scale, FamilyProperty property) {
  const int16_t cell = i16(std::min(p.width / grey_levels, 16));
  const int16_t y = p.legend_y();
  text(p.left, y, scale.caption);
  text(p.left, i16(y + 2 * line_h), scale.low_text);
  text_right(i16(p.left + grey_levels * cell), i16(y + 2 * line_h), scale.high_text);
  const int16_t key_y = i16(y + 3 * line_h + 4 - text_h / 2);
  text(i16(p.left + 10), key_y, "NAMED WAVELET");
  text(i16(p.left + 10), i16(key_y + line_h), "THREE MOMENTS");
  text(i16(p.left + 10), i16(key_y + 2 * line_h),
       property == FamilyProperty::smoothness ? "TWO MOMENTS (ITS S)" : "TWO MOMENTS");
}

void draw_axes(const MapBox& box) {
  rectangle(i16(box.left - 1), i16(box.top - 1), i16(box.left + box.size), i16(box.top + box.size));
  const int16_t left = i16(box.left - 2), bottom = i16(box.top + box.size);
  text_right(left, box.top, "PI");
  text_right(left, i16(box.top + box.size / 2 - text_h / 2), "0");
  text_right(left, i16(bottom - text_h), "-PI");
  text(box.left, i16(bottom + 2), "-PI");
  text(i16(box.left + box.size / 2 - 4), i16(bottom + 2), "0");
  text_right(i16(box.left + box.size), i16(bottom + 2), "PI");
}

}  // namespace

MapBox map_box(int width, int height) {
  MapBox b{};
  b.left = i16(label_chars * 8 + 2);
  b.top = i16(text_h + 2);
  b.size = i16(std::min(height - b.top - text_h - 4, width - b.left - 16 - panel_min));
  return b;
}

int16_t map_column(double alpha, int size) { return map_coordinate(wrapped(alpha) + pi, size); }
int16_t map_row(double beta, int size) { return map_coordinate(pi - wrapped(beta), size); }

uint8_t map_level(FamilyProperty property, const WaveletProperties& p) {
  const MapScale& s = scale_of(property);
  const double at = (scaled_value(property, p) - s.low) / (s.high - s.low) * grey_levels;
  if (std::isnan(at)) return 0;
  return static_cast<uint8_t>(std::clamp(std::floor(at), 0.0, grey_levels - 1.0));
}

// The named wavelets, and every point with three vanishing moments: each named
// wavelet that has three, and its mirror, the same coefficients reversed.
std::vector<MapMark> map_marks() {
  std::vector<MapMark> marks;
  for (const NamedWavelet& w : named_wavelets()) {
    const WaveletAngles at = angles_for_wavelet(w.wavelet);
    marks.push_back({at.alpha, at.beta, MapMark::named, upper(w.name)});
    if (vanishing_moments(w.wavelet) < 3) continue;
    double reversed[wavelet_size];
    std::reverse_copy(w.wavelet, w.wavelet + wavelet_size, reversed);
    const WaveletAngles mirror = angles_for_wavelet(reversed);
    marks.push_back({at.alpha, at.beta, MapMark::three_moments, ""});
    marks.push_back({mirror.alpha, mirror.beta, MapMark::three_moments, ""});
  }
  return marks;
}

namespace {

// The curve's point nearest (alpha, beta), found by stepping down the equation's
// gradient, which vanishes nowhere on the curve, and then put on it exactly
// along the angle it runs less steeply against.
std::pair<double, double> nearest_on_curve(double alpha, double beta) {
  for (int i = 0; i < 32; ++i) {
    const double f = std::cos(beta) - std::cos(alpha) - 0.5;
    const double ga = std::sin(alpha), gb = -std::sin(beta);
    const double g2 = ga * ga + gb * gb;
    if (g2 < 1e-12) break;
    alpha -= f * ga / g2;
    beta -= f * gb / g2;
  }
  alpha = wrapped(alpha);
  beta = wrapped(beta);
  if (std::abs(std::sin(beta)) >= std::abs(std::sin(alpha)))
    beta = std::copysign(std::acos(std::clamp(std::cos(alpha) + 0.5, -1.0, 1.0)), beta);
  else
    alpha = std::copysign(std::acos(std::clamp(std::cos(beta) - 0.5, -1.0, 1.0)), alpha);
  return {alpha, beta};
}

}  // namespace

std::optional<MapPick> map_pick(int x, int y, int width, int height) {
  const MapBox box = map_box(width, height);
  const int u = x - box.left, v = y - box.top;
  if (u < 0 || v < 0 || u >= box.size || v >= box.size) return std::nullopt;
  const double per_pixel = 2.0 * pi / box.size;
  const double alpha = -pi + (u + 0.5) * per_pixel, beta = pi - (v + 0.5) * per_pixel;
  // In pixels, across the map's edges too, where it wraps round.
  auto distance = [&](double a, double b) {
    return std::hypot(wrapped(a - alpha), wrapped(b - beta)) / per_pixel;
  };
  std::optional<MapPick> nearest;
  double nearest_distance = map_snap_pixels;
  for (const MapMark& m : map_marks())
    if (const double d = distance(m.alpha, m.beta); d <= nearest_distance) {
      nearest = MapPick{m.alpha, m.beta, MapPick::mark};
      nearest_distance = d;
    }
  if (nearest) return nearest;
  const auto [ca, cb] = nearest_on_curve(alpha, beta);
  if (distance(ca, cb) <= map_snap_pixels) return MapPick{ca, cb, MapPick::curve};
  return MapPick{alpha, beta, MapPick::pixel};
}

std::string map_log_line(const AppState& state) {
  std::string line = "map";
  const TransformSide* sides[2] = {&state.decomposition, &state.reconstruction};
  const char* const names[2] = {"decomposition", "reconstruction"};
  for (int s = 0; s < 2; ++s) {
    const WaveletProperties w = wavelet_properties(std::span<const double, 6>(sides[s]->wavelet, 6));
    char smoothness[32] = "-", figures[96];
    if (std::isfinite(w.smoothness)) std::snprintf(smoothness, sizeof smoothness, "%.17g", w.smoothness);
    std::snprintf(figures, sizeof figures, " %s %s %.17g %d %d", names[s], smoothness, w.stopband, w.moments,
                  static_cast<int>(sides[s]->filter_length));
    line += figures;
  }
  return line;
}

std::vector<CurvePixel> two_moment_curve(int size) {
  std::vector<CurvePixel> curve;
  auto add = [&](double alpha, double beta) {
    curve.push_back({map_column(alpha, size), map_row(beta, size), alpha, beta});
  };
  for (int i = 0; i < size; ++i) {
    // The same centres serve the columns' alpha and the rows' beta.
    const double centre = family_grid_angle(size, i);
    const double cos_beta = std::cos(centre) + 0.5;
    if (cos_beta <= 1.0) {
      const double beta = std::acos(cos_beta);
      add(centre, beta);
      add(centre, -beta);
    }
    const double cos_alpha = std::cos(centre) - 0.5;
    if (cos_alpha >= -1.0) {
      const double alpha = std::acos(cos_alpha);
      add(alpha, centre);
      add(-alpha, centre);
    }
  }
  // A pixel both ways keeps the point of lower alpha, then beta: the same on any
  // library's sort.
  std::sort(curve.begin(), curve.end(), [](const CurvePixel& a, const CurvePixel& b) {
    return std::tie(a.y, a.x, a.alpha, a.beta) < std::tie(b.y, b.x, b.alpha, b.beta);
  });
  curve.erase(std::unique(curve.begin(), curve.end(),
                          [](const CurvePixel& a, const CurvePixel& b) { return a.x == b.x && a.y == b.y; }),
              curve.end());
  return curve;
}

// The grid's point nearest each pixel's centre, in the property's grey; then the
// curve, which no grid point lies on: on the smoothness map in the grey of its own
// s, with two moments, else white.
const std::vector<uint8_t>& FamilyMap::picture(FamilyProperty property, int size) {
  std::vector<uint8_t>& picture = pictures_[static_cast<int>(property)];
  if (picture.size() == static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) return picture;
  if (grid_.empty()) {
    grid_.resize(static_cast<std::size_t>(family_grid_size) * family_grid_size);
    family_grid(family_grid_size, grid_);
  }
  picture.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  auto cell = [&](int pixel) { return (2 * pixel + 1) * family_grid_size / (2 * size); };
  for (int y = 0; y < size; ++y) {
    const std::size_t row = static_cast<std::size_t>(cell(y)) * family_grid_size;
    for (int x = 0; x < size; ++x)
      picture[static_cast<std::size_t>(y) * size + x] = map_level(property, grid_[row + static_cast<std::size_t>(cell(x))]);
  }
  for (const CurvePixel& c : two_moment_curve(size)) {
    uint8_t level = white;
    if (property == FamilyProperty::smoothness) {
      double h[wavelet_size];
      design_wavelet(c.alpha, c.beta, h);
      level = map_level(property, wavelet_properties(std::span<const double, 6>(h, 6)));
    }
    picture[static_cast<std::size_t>(c.y) * size + c.x] = level;
  }
  return picture;
}

void FamilyMap::draw(RenderTarget& target, const AppState& state, FamilyProperty property) {
  const MapBox box = map_box(target.width, target.height);
  const PanelLayout panel = panel_of(box, target.width);
  {
    // Cleared as a drawing call, so that what watches the view's texts forgets the last page's.
    DrawingInto into(target);
    clearviewport();
  }

  const std::vector<uint8_t>& shown = picture(property, box.size);
  for (int y = 0; y < box.size; ++y)
    std::copy_n(shown.begin() + static_cast<std::ptrdiff_t>(y) * box.size, box.size,
                target.pixels.begin() + static_cast<std::ptrdiff_t>(box.top + y) * target.width + box.left);

  const Canvas on_map{target, box.left, box.top, box.left + box.size - 1, box.top + box.size - 1};
  auto at = [&](double alpha, double beta) {
    return std::pair(box.left + map_column(alpha, box.size), box.top + map_row(beta, box.size));
  };
  if (marks_.empty()) marks_ = map_marks();
  for (const MapMark& m : marks_) {
    const auto [x, y] = at(m.alpha, m.beta);
    draw_mark_ground(on_map, x, y);
  }
  for (const MapMark& m : marks_) {
    const auto [x, y] = at(m.alpha, m.beta);
    draw_mark(on_map, x, y, m.kind);
  }
  const TransformSide* sides[2] = {&state.decomposition, &state.reconstruction};
  for (int s = 0; s < 2; ++s) {
    const auto [x, y] = at(sides[s]->alpha, sides[s]->beta);
    draw_side_mark(on_map, x, y, s);
  }
  draw_legend_pixels(Canvas{target, 0, 0, target.width - 1, target.height - 1}, panel);

  DrawingInto into(target);
  const MapScale& scale = scale_of(property);
  char title[64];
  std::snprintf(title, sizeof title, "MAP OF THE TWO-ANGLE FAMILY: %s", scale.title);
  text(0, 0, title);
  text_right(i16(target.width), 0, "ALPHA RIGHT, BETA UP");
  draw_axes(box);
  // Beyond the sides' marks, away from the map's middle, where the named wavelets crowd.
  for (const MapMark& m : marks_)
    if (!m.label.empty()) {
      const auto [x, y] = at(m.alpha, m.beta);
      const int16_t width = textwidth(m.label.c_str());
      label(i16(m.alpha > 0.0 ? x + side_mark_reach + 2 : x - side_mark_reach - 2 - width), i16(y - text_h / 2),
            m.label.c_str());
    }
  for (int s = 0; s < 2; ++s) draw_side_figures(panel, s, *sides[s]);
  draw_legend_text(panel, scale, property);
}
