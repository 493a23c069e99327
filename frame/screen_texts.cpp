/*
 * Keeps a list of text boxes in step with the drawing: drawn, cleared, saved and put edit the
 * list, and watch() hands out functions that pass the machine's drawing on to them. shown() edits
 * nothing; it filters the list by the pixels at the time of asking, so a box that is dark now is
 * left out of the answer but stays in the list.
 */
#include "frame/screen_texts.h"

#include <algorithm>

namespace {

bool overlap(const ShownText& a, const ShownText& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// A later text covers an earlier one when their boxes share more than an edge:
// a field's characters stand 8 pixels apart, and some glyphs' boxes are 9 wide.
bool covers(const ShownText& a, const ShownText& b) {
  // Two boxes 9 wide at lefts 0 and 8 give min(9, 17) - max(0, 8) = 1, a single shared column, so
  // both texts stay.
  const int across = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  const int down = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
  return across > 1 && down > 1;
}

bool any_lit(const ShownText& t, const std::function<bool(int, int)>& lit) {
  for (int y = t.top; y < t.top + t.height; ++y)
    for (int x = t.left; x < t.left + t.width; ++x)
      if (lit(x, y)) return true;
  return false;
}

}  // namespace

void ScreenTexts::drawn(ShownText text) {
  if (text.width <= 0 || text.height <= 0 || text.text.empty()) return;
  std::erase_if(texts_, [&](const ShownText& old) { return covers(old, text); });
  texts_.push_back(std::move(text));
}

void ScreenTexts::cleared(int left, int top, int right, int bottom) {
  // The right and bottom edges are inclusive, so 0 to 7 is 8 wide. One shared pixel is enough for
  // a clear to drop the whole text.
  const ShownText area{left, top, right - left + 1, bottom - top + 1, {}};
  std::erase_if(texts_, [&](const ShownText& old) { return overlap(old, area); });
}

void ScreenTexts::saved(const void* image, int left, int top, int right, int bottom) {
  // Saving again under the same address replaces the texts held there before.
  Saved& held = images_[image];
  held = {left, top, {}};
  // A text goes where most of it goes: a graph's label box starts a row above
  // the band whose image takes its glyphs.
  for (const ShownText& t : texts_) {
    const int x = t.left + t.width / 2, y = t.top + t.height / 2;
    if (x >= left && y >= top && x <= right && y <= bottom) held.texts.push_back(t);
  }
}

void ScreenTexts::put(const void* image, int left, int top, int right, int bottom) {
  // The texts at the target go first, even when nothing was saved under this image.
  cleared(left, top, right, bottom);
  const auto held = images_.find(image);
  if (held == images_.end()) return;
  // Each text is copied, so the same image can be put again. Saved at top 20 and put at top 12,
  // its texts move up by 8.
  for (ShownText t : held->second.texts) {
    t.left += left - held->second.left;
    t.top += top - held->second.top;
    texts_.push_back(std::move(t));
  }
}

std::vector<ShownText> ScreenTexts::shown(const std::function<bool(int, int)>& lit) const {
  std::vector<ShownText> still;
  for (const ShownText& t : texts_)
    if (any_lit(t, lit)) still.push_back(t);
  return still;
}

bool screen_pixel_lit(int x, int y) {
  const Machine& m = machine();
  return x >= 0 && y >= 0 && x < m.width && y < m.height && m.pixels[static_cast<std::size_t>(y) * m.width + x] != 0;
}

std::vector<ShownText> ScreenTexts::shown() const { return shown(screen_pixel_lit); }

ScreenTextWatch ScreenTexts::watch() {
  ScreenTextWatch w;
  w.drawn = [this](const ClipRect& box, const char* text) {
    drawn({box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1, text});
  };
  w.cleared = [this](const ClipRect& r) { cleared(r.left, r.top, r.right, r.bottom); };
  w.saved = [this](const void* image, const ClipRect& r) { saved(image, r.left, r.top, r.right, r.bottom); };
  w.put = [this](const void* image, const ClipRect& r) { put(image, r.left, r.top, r.right, r.bottom); };
  return w;
}
