#pragma once
// Where the page shows the screen and the wavelet view, in device pixels.
//
// Never below the framebuffer's own size, since a smaller picture drops columns
// and rows. Whole multiples of it where they fit; where device pixels are fine
// (two or more a CSS pixel, a phone's or a tablet's) and the whole multiple is
// 1x or would leave a quarter of the space or more empty, the picture takes the
// space, and every emulated column covers the same number of device pixels or
// one more, which a fine pixel does not show. With the view, the two stand side by side or
// one below the other, whichever shows them larger; where neither fits at the
// framebuffer's size, the pictures keep it and the space scrolls.
//
// A box starts and ends on a device pixel for certain only on whole CSS pixels
// (a browser lays out in steps of 1/64 CSS pixel and snaps some boxes further),
// so sizes and places are multiples of `quantum` device pixels, a whole number
// of CSS pixels. Only a whole step on both axes is `direct`, scaled by the
// browser; any other the page draws itself, pixel for pixel, since the
// browser's own fractional scaling is not even from one tile to the next.
#include <string>

struct PageLayout {
  bool stacked = false;        // the view below the screen, not beside it
  int width = 0, height = 0;   // each picture
  int gap = 0;                 // between the two
  int across = 0, down = 0;    // the whole
  int quantum = 1;             // device pixels in the smallest whole run of CSS pixels
  bool scrolls = false;        // larger than the space
  bool direct = false;         // the browser may scale the framebuffer itself
  bool operator==(const PageLayout&) const = default;
};

// The smallest run of device pixels that is a whole number of CSS pixels at
// `ratio` device pixels a CSS pixel.
int layout_quantum(double ratio);

// For a space of area_w x area_h device pixels, `ratio` of them a CSS pixel.
PageLayout page_layout(int area_w, int area_h, double ratio, int frame_w, int frame_h, bool view);

std::string page_layout_json(const PageLayout& layout);
