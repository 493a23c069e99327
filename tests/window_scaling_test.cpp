// The window's own scaler against SDL's software renderer, which showed the
// screen before: the same pixels at every size the window gives a screen, its
// view and its note strip, and, from a frame before, only the rows whose
// source changed are drawn again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/picture_scaler.h"

namespace {

constexpr uint32_t lit = 0xFFFFFFu, dark = 0;

uint32_t two_colours(uint8_t pixel) { return pixel ? lit : dark; }

// A picture where neighbouring rows and columns differ, so that a row or column
// taken from the wrong source shows.
std::vector<uint8_t> pattern(int w, int h, int seed) {
  std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h);
  uint32_t state = 2463534242u + static_cast<uint32_t>(seed);
  for (auto& p : pixels) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    p = (state >> 7) & 1;
  }
  return pixels;
}

// What SDL's software renderer draws for the picture at `to_w` x `to_h`, from an
// ARGB texture on the X server's 24-bit format, as the window's renderer did.
std::vector<uint32_t> by_sdl(const std::vector<uint8_t>& picture, int w, int h, int to_w, int to_h) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, to_w, to_h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  std::vector<uint32_t> argb(picture.size());
  for (std::size_t i = 0; i < picture.size(); ++i) argb[i] = picture[i] ? 0xFFFFFFFFu : 0xFF000000u;
  SDL_UpdateTexture(texture, nullptr, argb.data(), w * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  const SDL_Rect dst{0, 0, to_w, to_h};
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderFlush(renderer);
  std::vector<uint32_t> out(static_cast<std::size_t>(to_w) * to_h);
  for (int y = 0; y < to_h; ++y)
    for (int x = 0; x < to_w; ++x)
      out[static_cast<std::size_t>(y) * to_w + x] =
          static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFFu;
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return out;
}

struct Size {
  int w, h, to_w, to_h;
  std::string what() const {
    return std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(to_w) + "x" + std::to_string(to_h);
  }
};

// The screens of the four adapters at the sizes the window gives them, the note
// strip at its column width both ways, and sizes no layout makes but the
// scaler takes (uneven columns, shrinking).
const Size sizes[] = {
    {640, 480, 640, 480},    {640, 480, 1280, 960},   {640, 480, 1920, 1440}, {640, 480, 3840, 2880},
    {640, 200, 640, 480},    {640, 200, 1280, 960},   {640, 350, 1920, 1440}, {720, 348, 720, 540},
    {720, 348, 1440, 1080},  {640, 12, 1280, 24},     {640, 12, 1920, 36},    {640, 480, 1000, 700},
    {640, 480, 500, 375},    {7, 5, 23, 11},
};

TEST(WindowScaling, EverySizeGivesTheRenderersPixels) {
  for (const Size& s : sizes) {
    const std::vector<uint8_t> picture = pattern(s.w, s.h, s.w + s.to_h);
    std::vector<uint32_t> target(static_cast<std::size_t>(s.to_w) * s.to_h, 0xABCDEFu);
    const PictureScaler scaler(s.w, s.h, s.to_w, s.to_h);
    const std::vector<RowRun> runs = scaler.draw(picture.data(), nullptr, two_colours, target.data(), s.to_w);
    EXPECT_EQ(runs, (std::vector<RowRun>{{0, s.to_h}})) << s.what();
    const std::vector<uint32_t> expected = by_sdl(picture, s.w, s.h, s.to_w, s.to_h);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < target.size(); ++i) differ += target[i] != expected[i];
    EXPECT_EQ(differ, 0u) << s.what() << ": pixels unlike SDL's";
  }
}

// From a frame before, the rows of the changed source rows are drawn, in runs,
// and every other row keeps what it had: a stale row or a rewritten one shows.
TEST(WindowScaling, OnlyTheRowsOfChangedSourceRowsAreDrawn) {
  const struct {
    Size size;
    std::vector<int> changed;  // source rows
    std::vector<RowRun> runs;
  } cases[] = {
      {{640, 480, 1280, 960}, {}, {}},
      {{640, 480, 1280, 960}, {0}, {{0, 2}}},
      {{640, 480, 1280, 960}, {479}, {{958, 2}}},
      {{640, 480, 1280, 960}, {3, 4, 5, 9}, {{6, 6}, {18, 2}}},
      // 2.4 rows each: the runs follow SDL's uneven rows.
      {{640, 200, 640, 480}, {0, 1, 199}, {{0, 5}, {478, 2}}},
      {{640, 480, 640, 480}, {10, 11, 12, 13}, {{10, 4}}},
  };
  for (const auto& c : cases) {
    const Size& s = c.size;
    const std::vector<uint8_t> before = pattern(s.w, s.h, 1);
    std::vector<uint8_t> now = before;
    for (int row : c.changed)
      for (int x = 0; x < s.w; x += 7) now[static_cast<std::size_t>(row) * s.w + x] ^= 1;
    const PictureScaler scaler(s.w, s.h, s.to_w, s.to_h);
    std::vector<uint32_t> target(static_cast<std::size_t>(s.to_w) * s.to_h);
    scaler.draw(before.data(), nullptr, two_colours, target.data(), s.to_w);
    const std::vector<RowRun> runs = scaler.draw(now.data(), before.data(), two_colours, target.data(), s.to_w);
    EXPECT_EQ(runs, c.runs) << s.what();
    EXPECT_EQ(target, by_sdl(now, s.w, s.h, s.to_w, s.to_h)) << s.what() << ": the result is not the new frame";

    // Rows outside the runs were not touched at all.
    std::vector<uint32_t> marked(target.size(), 0x123456u);
    scaler.draw(now.data(), before.data(), two_colours, marked.data(), s.to_w);
    for (int y = 0; y < s.to_h; ++y) {
      bool in_run = false;
      for (const RowRun& run : c.runs) in_run = in_run || (y >= run.top && y < run.top + run.rows);
      if (in_run) continue;
      for (int x = 0; x < s.to_w; ++x)
        if (marked[static_cast<std::size_t>(y) * s.to_w + x] != 0x123456u) {
          ADD_FAILURE() << s.what() << ": row " << y << " was drawn though its source did not change";
          break;
        }
    }
  }
}

// A target wider than the picture's rows, as the window's surface is, keeps the
// pixels beside the picture.
TEST(WindowScaling, PixelsBesideThePictureStay) {
  const int w = 16, h = 8, to_w = 32, to_h = 16, pitch = 50, left = 9;
  const std::vector<uint8_t> picture = pattern(w, h, 3);
  std::vector<uint32_t> surface(static_cast<std::size_t>(pitch) * (to_h + 2), 0x777777u);
  const PictureScaler scaler(w, h, to_w, to_h);
  scaler.draw(picture.data(), nullptr, two_colours, surface.data() + pitch + left, pitch);
  const std::vector<uint32_t> expected = by_sdl(picture, w, h, to_w, to_h);
  for (int y = 0; y < to_h + 2; ++y)
    for (int x = 0; x < pitch; ++x) {
      const bool in = y >= 1 && y <= to_h && x >= left && x < left + to_w;
      const uint32_t want = in ? expected[static_cast<std::size_t>(y - 1) * to_w + (x - left)] : 0x777777u;
      ASSERT_EQ(surface[static_cast<std::size_t>(y) * pitch + x], want) << "at " << x << "," << y;
    }
}

}  // namespace
