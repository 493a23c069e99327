#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/screen_fit.h"
#include "platform/sdl/window_manager.h"

namespace {

constexpr const char* window_title = "WAVELET TRANSFORM DEMO";
constexpr const char* no_display_text = "No display found: wavedemo-play runs the demonstration without one";

// SDL settles for these invisible drivers when it finds no display; a window
// there would wait for keys nobody can type.
bool invisible_driver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool driver_asked_for() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && *asked;
}

bool start_video(std::string& error) {
  // An idle demonstration should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  int status;
  {
    QuietStderr quiet;
    status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (status != 0) {
    error = std::string("No display found (") + SDL_GetError() + "): wavedemo-play runs the demonstration without one";
    return false;
  }
  if (invisible_driver(SDL_GetCurrentVideoDriver()) && !driver_asked_for()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = no_display_text;
    return false;
  }
  // Only keys and the window's own events wake the program.
  for (Uint32 type : {SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                      SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION})
    SDL_EventState(type, SDL_IGNORE);
  return true;
}

// The 4:3 window size: the largest whole multiple of the framebuffer's width
// that leaves some of the desktop free.
void initial_size(int frame_w, int& w, int& h) {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int fit_w = std::min(usable.w * 9 / 10, usable.h * 9 / 10 * 4 / 3);
  w = std::max(1, fit_w / frame_w) * frame_w;
  h = w * 3 / 4;
}

}  // namespace

bool SdlWindow::open(int width, int height, std::string& error) {
  if (!start_video(error)) return false;
  width_ = width;
  height_ = height;
  int w, h;
  initial_size(width, w, h);
  {
    QuietStderr quiet;
    window_ = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer_ || !make_texture()) {
    error = std::string("No window could be opened (") + SDL_GetError() +
            "): wavedemo-play runs the demonstration without a display";
    close();
    return false;
  }
  SDL_StartTextInput();
  shown_.assign(static_cast<std::size_t>(width) * height, 0);
  rgb_.assign(shown_.size(), 0);
  have_frame_ = false;
  upload();
  redraw();
  return true;
}

void SdlWindow::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::make_texture() {
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
  return texture_ != nullptr;
}

void SdlWindow::show(const Framebuffer& frame) {
  if (!window_ || frame.width != width_ || frame.height != height_) return;
  const std::size_t size = shown_.size();
  if (have_frame_ && std::memcmp(shown_.data(), frame.pixels, size) == 0) return;
  std::memcpy(shown_.data(), frame.pixels, size);
  have_frame_ = true;
  upload();
  redraw();
}

void SdlWindow::upload() {
  for (std::size_t i = 0; i < shown_.size(); ++i) rgb_[i] = shown_[i] ? 0xFFFFFFFFu : 0xFF000000u;
  SDL_UpdateTexture(texture_, nullptr, rgb_.data(), width_ * static_cast<int>(sizeof(uint32_t)));
}

void SdlWindow::reload() {
  if (!window_) return;
  if (texture_) SDL_DestroyTexture(texture_);
  if (make_texture()) upload();
  redraw();
}

void SdlWindow::redraw() {
  if (!window_ || !texture_) return;
  int out_w, out_h;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const ScreenRect r = fit_screen(out_w, out_h, width_);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  // Shrunk below its own size, the screen would lose whole lines to nearest
  // sampling; blended, they stay visible.
  SDL_SetTextureScaleMode(texture_, r.w < width_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::toggle_fullscreen() {
  if (!window_) return;
  if (covering_) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    covering_ = false;
  } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (window_manager_present(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Nobody would act on a fullscreen request: the window itself covers the
    // display, which without a window manager it may.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    windowed_ = window_box(window_);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    covering_ = true;
  }
  redraw();
}
