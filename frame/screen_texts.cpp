#include "frame/screen_texts.h"

#include <algorithm>

namespace {

bool overlap(const ShownText& a, const ShownText& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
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
  std::erase_if(texts_, [&](const ShownText& old) { return overlap(old, text); });
  texts_.push_back(std::move(text));
}

void ScreenTexts::cleared(int left, int top, int right, int bottom) {
  const ShownText area{left, top, right - left + 1, bottom - top + 1, {}};
  std::erase_if(texts_, [&](const ShownText& old) { return overlap(old, area); });
}

void ScreenTexts::saved(const void* image, int left, int top, int right, int bottom) {
  Saved& held = images_[image];
  held = {left, top, {}};
  for (const ShownText& t : texts_)
    if (t.left >= left && t.top >= top && t.left + t.width - 1 <= right && t.top + t.height - 1 <= bottom)
      held.texts.push_back(t);
}

void ScreenTexts::put(const void* image, int left, int top, int right, int bottom) {
  cleared(left, top, right, bottom);
  const auto held = images_.find(image);
  if (held == images_.end()) return;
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

std::vector<ShownText> ScreenTexts::shown() const {
  const Machine& m = machine();
  return shown([&m](int x, int y) {
    return x >= 0 && y >= 0 && x < m.width && y < m.height && m.pixels[static_cast<std::size_t>(y) * m.width + x] != 0;
  });
}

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
