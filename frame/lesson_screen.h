#pragma once
// What the screen shows as text, for a lesson's expect lines: every text drawn,
// in screen pixels, until something covers it. A text is gone when a clear takes
// its place, a later text overlaps it, or its box no longer holds a lit pixel
// (a filled bar wiped it).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/lesson_file.h"

struct ShownText {
  int left = 0, top = 0, width = 0, height = 0;
  std::string text;
};

class ScreenTexts {
 public:
  void drawn(ShownText text);
  void cleared(int left, int top, int right, int bottom);
  void clear_all() { texts_.clear(); }
  // The texts still to be seen, given the screen's pixels as they are now.
  std::vector<ShownText> shown(const std::function<bool(int x, int y)>& lit) const;

 private:
  std::vector<ShownText> texts_;
};

// Why the screen does not show what the line expects, or nullopt when it does.
std::optional<std::string> unmet_expect(const LessonExpect& expect, const std::vector<ShownText>& shown);
