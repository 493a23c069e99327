// The window outlives the program's graphics: closed and opened again in the
// same process (a lesson started again), it is the same window, with its size,
// its place and its covering of the display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/frame_rules.h"
#include "platform/sdl/sdl_window.h"

namespace {

class WindowCarry : public testing::Test {
 protected:
  void SetUp() override {
    // A display of SDL's own, which needs no X server.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(window.open(640, 480, frame_rules().setup, true, error)) << error;
  }
  void TearDown() override { window.end(); }

  SdlWindow window;
};

struct Place {
  int x, y, w, h;
  bool operator==(const Place&) const = default;
};

Place place_of(SDL_Window* w) {
  Place p{};
  SDL_GetWindowPosition(w, &p.x, &p.y);
  SDL_GetWindowSize(w, &p.w, &p.h);
  return p;
}

TEST_F(WindowCarry, GraphicsOpenedAgainKeepTheWindowItsSizeAndPlace) {
  SDL_Window* first = window.sdl_window();
  const Uint32 id = SDL_GetWindowID(first);
  SDL_SetWindowSize(first, 900, 700);
  SDL_SetWindowPosition(first, 30, 40);
  window.show_strip_text("STEP 2 OF 6: Ωμέγα");
  const Place before = place_of(first);
  window.close();
  ASSERT_TRUE(window.is_open()) << "the window went with the graphics";
  std::string error;
  ASSERT_TRUE(window.open(640, 480, frame_rules().setup, true, error)) << error;
  EXPECT_EQ(window.sdl_window(), first);
  EXPECT_EQ(SDL_GetWindowID(window.sdl_window()), id);
  EXPECT_EQ(place_of(window.sdl_window()), before);
  // Another adapter's framebuffer in the same window.
  window.close();
  ASSERT_TRUE(window.open(720, 348, frame_rules().setup, true, error)) << error;
  EXPECT_EQ(SDL_GetWindowID(window.sdl_window()), id);
  EXPECT_EQ(place_of(window.sdl_window()), before);
  const WindowLayout layout = window.layout();
  EXPECT_EQ(layout.picture.w % 720, 0) << "whole columns of the new framebuffer";
}

TEST_F(WindowCarry, CoveringTheDisplaySurvivesGraphicsOpenedAgain) {
  window.toggle_fullscreen();
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  const Place covering{display.x, display.y, display.w, display.h};
  EXPECT_EQ(place_of(window.sdl_window()), covering);
  window.close();
  std::string error;
  ASSERT_TRUE(window.open(640, 480, frame_rules().setup, true, error)) << error;
  EXPECT_EQ(place_of(window.sdl_window()), covering);
}

TEST_F(WindowCarry, TheEndClosesIt) {
  window.end();
  EXPECT_FALSE(window.is_open());
  std::string error;
  ASSERT_TRUE(window.open(640, 480, frame_rules().setup, true, error)) << error;
  EXPECT_TRUE(window.is_open());
}

}  // namespace
