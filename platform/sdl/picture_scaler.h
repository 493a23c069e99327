#pragma once
// Scales a picture into 32-bit target rows as SDL's nearest scaling places its
// pixels, a source row at a time: each source row is widened once and copied to
// the other target rows that show it, and rows whose source has not changed are
// left as they are. Apart from the window's code, without SDL, so that tests can
// read it.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// The source line SDL's nearest scaling shows on line `i` of `to` lines made from
// `from`: steps of from/to in 16.16 fixed point, each sampled at its middle.
constexpr int nearest_source(int i, int from, int to) {
  const uint64_t step = (uint64_t{static_cast<unsigned>(from)} << 16) / static_cast<unsigned>(to);
  return static_cast<int>((step / 2 + static_cast<uint64_t>(i) * step) >> 16);
}

// Target rows [top, top + rows) that were drawn.
struct RowRun {
  int top, rows;
  bool operator==(const RowRun&) const = default;
};

class PictureScaler {
 public:
  PictureScaler() = default;
  PictureScaler(int from_w, int from_h, int to_w, int to_h);

  int from_w() const { return from_w_; }
  int from_h() const { return from_h_; }
  int to_w() const { return to_w_; }
  int to_h() const { return to_h_; }

  // Draws into `target` (the top left pixel of the scaled picture, rows `pitch`
  // pixels apart) the rows whose source row in `now` differs from `before`, or
  // every row when `before` is null; `colour` gives a source pixel's target
  // pixel. Returns the runs of target rows drawn, top to bottom.
  template <class Pixel, class Colour>
  std::vector<RowRun> draw(const Pixel* now, std::type_identity_t<const Pixel*> before, Colour colour,
                           uint32_t* target, int pitch) const;

 private:
  int from_w_ = 0, from_h_ = 0, to_w_ = 0, to_h_ = 0;
  int across_ = 0;                // target columns per source column when all are equal, else 0
  std::vector<uint16_t> widths_;  // target columns per source column
  std::vector<int> first_row_;    // per source row, its first target row; to_h_ where none shows it
  std::vector<uint16_t> rows_;    // per source row, how many target rows show it

  template <int across, class Pixel, class Colour>
  static void widen(const Pixel* from, int n, Colour colour, uint32_t* to) {
    for (int x = 0; x < n; ++x) {
      const uint32_t c = colour(from[x]);
      for (int j = 0; j < across; ++j) to[across * x + j] = c;
    }
  }
};

template <class Pixel, class Colour>
std::vector<RowRun> PictureScaler::draw(const Pixel* now, std::type_identity_t<const Pixel*> before, Colour colour,
                                        uint32_t* target, int pitch) const {
  std::vector<RowRun> runs;
  const auto w = static_cast<std::size_t>(from_w_);
  for (int sy = 0; sy < from_h_; ++sy) {
    const int rows = rows_[static_cast<std::size_t>(sy)];
    if (rows == 0) continue;
    const Pixel* from = now + static_cast<std::size_t>(sy) * w;
    if (before && std::memcmp(from, before + static_cast<std::size_t>(sy) * w, w * sizeof(Pixel)) == 0) continue;
    const int top = first_row_[static_cast<std::size_t>(sy)];
    uint32_t* row = target + static_cast<std::ptrdiff_t>(top) * pitch;
    switch (across_) {
      case 1: widen<1>(from, from_w_, colour, row); break;
      case 2: widen<2>(from, from_w_, colour, row); break;
      case 3: widen<3>(from, from_w_, colour, row); break;
      case 4: widen<4>(from, from_w_, colour, row); break;
      default: {
        uint32_t* to = row;
        for (std::size_t x = 0; x < w; ++x) {
          const uint32_t c = colour(from[x]);
          for (int j = 0; j < widths_[x]; ++j) *to++ = c;
        }
      }
    }
    for (int k = 1; k < rows; ++k)
      std::memcpy(row + static_cast<std::ptrdiff_t>(k) * pitch, row, static_cast<std::size_t>(to_w_) * 4);
    if (!runs.empty() && runs.back().top + runs.back().rows == top)
      runs.back().rows += rows;
    else
      runs.push_back({top, rows});
  }
  return runs;
}
