#pragma once
// The wavelet view's map of the two-angle family: alpha to the right and beta up
// over [-pi, pi) x [-pi, pi), each point in the grey of one property of the
// wavelet designed there, with the curve of two vanishing moments, the points
// with three, the named wavelets and both sides' angles marked on it, and beside
// it the figures of both sides' wavelets and the scale.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/wavelet_family.h"
#include "platform/render_target.h"
#include "state/app_state.h"

inline constexpr int family_grid_size = 256;

// Where the map's square lies on a view of that size.
struct MapBox {
  int16_t left, top, size;
};
MapBox map_box(int width, int height);

// The map's pixel (from its top left) showing the angles, each wrapped into
// [-pi, pi) first: pi is -pi.
int16_t map_column(double alpha, int size);
int16_t map_row(double beta, int size);

// The grey level 0..15 the map gives the property of a wavelet; no number is 0.
uint8_t map_level(FamilyProperty property, const WaveletProperties& p);

// The curve cos beta - cos alpha = 1/2 on a map `size` pixels square, from its
// equation: in each column the rows where the curve crosses the column's centre,
// and in each row the columns where it crosses the row's centre, so that it stays
// unbroken where it runs steep. Each pixel keeps the point of the curve it shows.
struct CurvePixel {
  int16_t x, y;
  double alpha, beta;
};
std::vector<CurvePixel> two_moment_curve(int size);

// A point the map marks whatever the state: a named wavelet (with its label) or
// one with three vanishing moments.
struct MapMark {
  enum Kind : int8_t { named, three_moments };
  double alpha, beta;
  Kind kind;
  std::string label;  // empty: none
};
std::vector<MapMark> map_marks();

// What a click at the view's pixel (x, y) picks on a view of that size: the
// angles at the pixel's centre; but within snap distance of a marked point that
// point, else of the curve of two vanishing moments its nearest point, so that a
// hand can reach two or three moments. None off the map.
inline constexpr double map_snap_pixels = 4.0;
struct MapPick {
  enum Kind : int8_t { pixel, curve, mark };
  double alpha, beta;
  Kind kind;
};
std::optional<MapPick> map_pick(int x, int y, int width, int height);

// The figures the map page shows at both sides' points, as one line for a log:
//   map decomposition S STOPBAND MOMENTS TAPS reconstruction S STOPBAND MOMENTS TAPS
// each number to every digit, S "-" where it has no value.
std::string map_log_line(const AppState& state);

// The map page's pieces that do not change with the state, made at the first
// draw and kept: the grid, each property's picture at the view's size, the marks.
class FamilyMap {
 public:
  void draw(RenderTarget& target, const AppState& state, FamilyProperty property);

 private:
  const std::vector<uint8_t>& picture(FamilyProperty property, int size);

  std::vector<WaveletProperties> grid_;
  std::vector<uint8_t> pictures_[3];
  std::vector<MapMark> marks_;
};
