#pragma once
// What the screen shows as text: every text drawn, in screen pixels, until
// something covers it. A text is gone when a clear takes its place, a later text
// covers more than its box's edge, or its box no longer holds a lit pixel (a filled bar wiped it).
// A lesson's checks read it, and so may anything else that reads the screen.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"

struct ShownText {
  int left = 0, top = 0, width = 0, height = 0;
  std::string text;
};

// Whether the machine's screen is lit at (x, y), in screen pixels; outside it is not.
bool screen_pixel_lit(int x, int y);

class ScreenTexts {
 public:
  void drawn(ShownText text);
  void cleared(int left, int top, int right, int bottom);
  // A rectangle saved as an image takes the texts whose middle lies inside it
  // along; put back elsewhere (a scroll), they stand at the new place.
  void saved(const void* image, int left, int top, int right, int bottom);
  void put(const void* image, int left, int top, int right, int bottom);
  // The texts still to be seen, given the screen's pixels as they are now.
  std::vector<ShownText> shown(const std::function<bool(int x, int y)>& lit) const;
  // The texts still to be seen on the machine's screen.
  std::vector<ShownText> shown() const;

  // The machine's watch that keeps this record; it must outlive the watch.
  ScreenTextWatch watch();

 private:
  struct Saved {
    int left = 0, top = 0;
    std::vector<ShownText> texts;
  };
  std::vector<ShownText> texts_;
  std::map<const void*, Saved> images_;
};
