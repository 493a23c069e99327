#pragma once
// What the screen shows as text, for a lesson's expect lines: every text drawn,
// in screen pixels, until something covers it. A text is gone when a clear takes
// its place, a later text overlaps it, or its box no longer holds a lit pixel
// (a filled bar wiped it).
#include <functional>
#include <map>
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
  // A rectangle saved as an image takes the texts wholly inside it along; put back
  // elsewhere (a scroll), they stand at the new place.
  void saved(const void* image, int left, int top, int right, int bottom);
  void put(const void* image, int left, int top, int right, int bottom);
  // The texts still to be seen, given the screen's pixels as they are now.
  std::vector<ShownText> shown(const std::function<bool(int x, int y)>& lit) const;

 private:
  struct Saved {
    int left = 0, top = 0;
    std::vector<ShownText> texts;
  };
  std::vector<ShownText> texts_;
  std::map<const void*, Saved> images_;
};

// Why the screen does not show what the line expects, or nullopt when it does.
std::optional<std::string> unmet_expect(const LessonExpect& expect, const std::vector<ShownText>& shown);
