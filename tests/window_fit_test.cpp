// Where the emulated screen stands in a window of any size.
#include <gtest/gtest.h>

#include <ostream>

#include "frame/frame_rules.h"
#include "platform/screen_fit.h"

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  return out << r.w << "x" << r.h << " at " << r.x << "," << r.y;
}

namespace {

// The frame's shape and gap, as the window and the page take them.
const ScreenShape& shape = frame_rules().setup.shape;

struct FitCase {
  int out_w, out_h, frame_w;
  ScreenRect expected;
};

TEST(WindowFit, FourByThreeAtWholeColumnsCentredWithBars) {
  const FitCase cases[] = {
      {640, 480, 640, {0, 0, 640, 480}},          // VGA, CGA and EGA at their own width
      {720, 540, 720, {0, 0, 720, 540}},          // Hercules
      {1280, 960, 640, {0, 0, 1280, 960}},        // twice, as on a HiDPI screen
      {1024, 768, 640, {192, 144, 640, 480}},     // no second multiple fits: bars all round
      {1920, 1080, 640, {320, 60, 1280, 960}},    // wide desktop: bars at the sides too
      {1000, 500, 640, {180, 10, 640, 480}},      // short and wide
      {2000, 900, 640, {680, 210, 640, 480}},     // the height, not the width, limits here
      {500, 600, 640, {0, 112, 500, 375}},        // smaller than the screen: shrunk, still 4:3
      {1000, 1000, 720, {140, 230, 720, 540}},    // tall
  };
  for (const FitCase& c : cases)
    EXPECT_EQ(fit_screen(shape, c.out_w, c.out_h, c.frame_w), c.expected)
        << c.out_w << "x" << c.out_h << " for " << c.frame_w << " columns";
}

// With the view, two screens of one size side by side with the gap between them,
// the pair centred; each is fitted to its half as the screen alone is to the window.
TEST(WindowFit, ViewStandsBesideTheScreenAtTheSameSize) {
  struct LayoutCase {
    int out_w, out_h, frame_w;
    ScreenRect picture, view;
  };
  const LayoutCase cases[] = {
      {1288, 480, 640, {0, 0, 640, 480}, {648, 0, 640, 480}},    // the window F12 widens
      {1024, 480, 640, {0, 49, 508, 381}, {516, 49, 508, 381}},   // no room: both shrunk alike
      {2576, 960, 640, {4, 0, 1280, 960}, {1292, 0, 1280, 960}},  // twice
      {1448, 540, 720, {0, 0, 720, 540}, {728, 0, 720, 540}},    // Hercules
      {1600, 900, 640, {156, 210, 640, 480}, {804, 210, 640, 480}},
  };
  for (const LayoutCase& c : cases) {
    const WindowLayout layout = window_layout(shape, c.out_w, c.out_h, c.frame_w, true);
    EXPECT_EQ(layout.picture, c.picture) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(layout.view, c.view) << c.out_w << "x" << c.out_h;
  }
  const WindowLayout alone = window_layout(shape, 1024, 768, 640, false);
  EXPECT_EQ(alone.picture, fit_screen(shape, 1024, 768, 640));
  EXPECT_EQ(alone.view.w, 0);
}

// The strip: its height in the window's pixels, given by its text, below the
// screen and the view. Its room is the window's: the screen keeps every row
// and column wherever the window has them, and shrinks only where it has not.
TEST(WindowFit, StripBelowTheScreenInRoomOfItsOwn) {
  struct StripCase {
    int out_w, out_h, frame_w, strip_h;
    ScreenRect picture, strip;
  };
  const StripCase cases[] = {
      {640, 500, 640, 20, {0, 0, 640, 480}, {0, 480, 640, 20}},              // the window as it opens
      {640, 600, 640, 120, {0, 0, 640, 480}, {0, 480, 640, 120}},            // grown for a step's text
      {1280, 1000, 640, 40, {0, 0, 1280, 960}, {0, 960, 1280, 40}},          // twice
      {720, 560, 720, 20, {0, 0, 720, 540}, {0, 540, 720, 20}},              // Hercules
      {640, 480, 640, 12, {8, 0, 624, 468}, {8, 468, 624, 12}},              // no room: shrunk a little
      {1920, 1080, 640, 40, {320, 40, 1280, 960}, {320, 1000, 1280, 40}},    // fullscreen: in the bars
      {1366, 768, 640, 100, {363, 94, 640, 480}, {363, 574, 640, 100}},      // a projector: whole steps
      {1280, 1200, 640, 24, {0, 108, 1280, 960}, {0, 1068, 1280, 24}},       // taller: the pair centred
  };
  for (const StripCase& c : cases) {
    const WindowLayout got = window_layout(shape, c.out_w, c.out_h, c.frame_w, false, c.strip_h);
    EXPECT_EQ(got.picture, c.picture) << c.out_w << "x" << c.out_h << " for " << c.frame_w << " columns";
    EXPECT_EQ(got.strip, c.strip) << c.out_w << "x" << c.out_h << " for " << c.frame_w << " columns";
  }
  // With the view, the strip runs under both.
  const WindowLayout both = window_layout(shape, 1288, 500, 640, true, 20);
  EXPECT_EQ(both.picture, (ScreenRect{0, 0, 640, 480}));
  EXPECT_EQ(both.view, (ScreenRect{648, 0, 640, 480}));
  EXPECT_EQ(both.strip, (ScreenRect{0, 480, 1288, 20}));
}

// Filling: the largest picture that fits, whole steps or not; and the display
// where whole steps leave the screen under four fifths of that.
TEST(WindowFit, FillTakesTheLargestPictureWhereWholeStepsLeaveItSmall) {
  struct FillCase {
    int out_w, out_h, frame_w, strip_h;
    ScreenRect filled;
    bool small;
  };
  const FillCase cases[] = {
      {1366, 768, 640, 100, {238, 0, 890, 667}, true},     // 640 of 890 columns
      {1920, 1080, 640, 40, {267, 0, 1386, 1039}, false},  // 1280 of 1386
      {640, 500, 640, 20, {0, 0, 640, 480}, false},        // the window as it opens
      {1024, 768, 320, 28, {19, 0, 986, 739}, false},      // CGA: 960 of 986
      {1366, 768, 720, 100, {238, 0, 890, 667}, false},    // Hercules: 720 of 890, just over
  };
  for (const FillCase& c : cases) {
    const WindowLayout got = window_layout(shape, c.out_w, c.out_h, c.frame_w, false, c.strip_h, true);
    EXPECT_EQ(got.picture, c.filled) << c.out_w << "x" << c.out_h << " for " << c.frame_w << " columns";
    EXPECT_EQ(got.strip, (ScreenRect{c.filled.x, c.filled.h, c.filled.w, c.strip_h})) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(whole_steps_leave_it_small(shape, c.out_w, c.out_h, c.frame_w, c.strip_h), c.small)
        << c.out_w << "x" << c.out_h << " for " << c.frame_w << " columns";
  }
}

}  // namespace

namespace {

// A click lands on the frame's pixel drawn under it, at any scale, and nowhere
// off the picture.
TEST(WindowFit, APointFallsOnThePixelDrawnThere) {
  const ScreenRect view{700, 40, 1280, 960};  // 640 x 480 drawn twice as large
  const struct {
    int x, y;
    std::optional<FramePixel> expected;
  } cases[] = {
      {700, 40, FramePixel{0, 0}},     {701, 41, FramePixel{0, 0}},   {702, 42, FramePixel{1, 1}},
      {1979, 999, FramePixel{639, 479}}, {1980, 500, std::nullopt},  {699, 500, std::nullopt},
      {800, 39, std::nullopt},         {800, 1000, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(frame_pixel_at(view, 640, 480, c.x, c.y), c.expected) << c.x << "," << c.y;
  // Shrunk to 2/3: every third pixel of the frame is skipped.
  EXPECT_EQ(frame_pixel_at({0, 0, 427, 320}, 640, 480, 426, 319), (FramePixel{638, 478}));
  EXPECT_FALSE(frame_pixel_at({0, 0, 0, 0}, 640, 480, 0, 0));
}

}  // namespace
