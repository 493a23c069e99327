#include "platform/sdl/picture_scaler.h"

PictureScaler::PictureScaler(int from_w, int from_h, int to_w, int to_h)
    : from_w_(from_w), from_h_(from_h), to_w_(to_w), to_h_(to_h) {
  if (from_w <= 0 || from_h <= 0 || to_w <= 0 || to_h <= 0) {
    from_h_ = 0;  // nothing to draw
    return;
  }
  // Nearest scaling never goes back, so the target columns and rows of one
  // source column or row are side by side, and some are shown by none when
  // shrinking.
  widths_.assign(static_cast<std::size_t>(from_w), 0);
  for (int x = 0; x < to_w; ++x) ++widths_[static_cast<std::size_t>(nearest_source(x, from_w, to_w))];
  across_ = widths_[0];
  for (const uint16_t width : widths_)
    if (width != across_) across_ = 0;
  first_row_.assign(static_cast<std::size_t>(from_h), to_h);
  rows_.assign(static_cast<std::size_t>(from_h), 0);
  for (int y = to_h - 1; y >= 0; --y) {
    const auto sy = static_cast<std::size_t>(nearest_source(y, from_h, to_h));
    first_row_[sy] = y;
    ++rows_[sy];
  }
}
