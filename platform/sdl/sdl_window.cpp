#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "platform/font_data.h"
#include "platform/grey_levels.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/screen_fit.h"
#include "platform/sdl/window_manager.h"

namespace {

constexpr const char* window_title = "WAVELET TRANSFORM DEMO";
constexpr int note_margin = 8;
constexpr const char* no_display_text = "No display found: wavedemo-play runs the demonstration without one";

bool driver_asked_for() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && *asked;
}

bool start_video(std::string& error) {
  // An idle demonstration should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  tolerate_messages_to_destroyed_windows();
  int status;
  {
    QuietStderr quiet;
    status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (status != 0) {
    error = std::string("No display found (") + SDL_GetError() + "): wavedemo-play runs the demonstration without one";
    return false;
  }
  // A window there would wait for keys nobody can type.
  if (invisible_driver(SDL_GetCurrentVideoDriver()) && !driver_asked_for()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = no_display_text;
    return false;
  }
  // Only keys, a click (on the view's map) and the window's own events wake the program.
  for (Uint32 type : {SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                      SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION})
    SDL_EventState(type, SDL_IGNORE);
  return true;
}

// The window size: the screen at the largest whole multiple of the framebuffer's
// width that leaves some of the desktop free, and the strip below.
void initial_size(const ScreenShape& shape, int frame_w, int strip_rows, int& w, int& h) {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int fit_w = window_layout(shape, usable.w * 9 / 10, usable.h * 9 / 10, frame_w, false, strip_rows).picture.w;
  w = std::max(1, fit_w / frame_w) * frame_w;
  h = shape.height_for(w) + strip_rows * w / frame_w;
}

}  // namespace

bool SdlWindow::open(int width, int height, const FrameSetup& setup, bool strip, std::string& error) {
  RendererProbe renderer_probe;
  if (!start_video(error)) return false;
  width_ = width;
  height_ = height;
  shape_ = setup.shape;
  line_rows_ = strip ? setup.strip_line_rows : 0;
  strip_rows_ = line_rows_;
  note_.clear();
  strip_lines_.clear();
  int w, h;
  initial_size(shape_, width, strip_rows_, w, h);
  const bool on_processor = renderer_probe.choose();
  {
    QuietStderr quiet;
    window_ = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ && on_processor) {
      surface_ = std::make_unique<SurfaceScreen>();
      if (!surface_->open(window_)) surface_.reset();
    }
    if (window_ && !surface_) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (surface_) {
    upload_note();
  } else if (!renderer_ || !make_texture()) {
    error = std::string("No window could be opened (") + SDL_GetError() +
            "): wavedemo-play runs the demonstration without a display";
    close();
    return false;
  }
  SDL_StartTextInput();
  shown_.assign(static_cast<std::size_t>(width) * height, 0);
  have_frame_ = false;
  upload();
  redraw();
  return true;
}

void SdlWindow::close() {
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  if (view_texture_) SDL_DestroyTexture(view_texture_);
  view_texture_ = nullptr;
  view_shown_ = false;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  surface_.reset();
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  strip_texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::make_texture() {
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
  if (texture_ && strip_rows_ > 0) {
    strip_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, strip_rows_);
    if (!strip_texture_) return false;
    upload_note();
  }
  return texture_ != nullptr;
}

void SdlWindow::show_note(const std::string& text) {
  if (!window_ || !(strip_texture_ || surface_) || text == note_) return;
  note_ = text;
  upload_note();
  present(false);
}

void SdlWindow::show_strip_text(const std::string& text) {
  if (!window_ || line_rows_ == 0) return;
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  if (lines == strip_lines_) return;
  strip_lines_ = std::move(lines);
  // The strip grows by a line for each line of text, above the note's.
  strip_rows_ = line_rows_ * (1 + static_cast<int>(strip_lines_.size()));
  if (!surface_) {
    if (strip_texture_) SDL_DestroyTexture(strip_texture_);
    strip_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, strip_rows_);
  }
  if (surface_ || strip_texture_) upload_note();
  redraw();
}

void SdlWindow::upload_note() {
  std::vector<uint32_t> strip(static_cast<std::size_t>(width_) * static_cast<std::size_t>(strip_rows_), 0xFF000000u);
  const int fit = (width_ - 2 * note_margin) / 8;
  auto line = [&](const std::string& text, int at) {
    const int top = at * line_rows_ + (line_rows_ - 8) / 2;
    for (int i = 0; i < static_cast<int>(text.size()) && i < fit; ++i) {
      const uint8_t* glyph = bitmap_glyphs[static_cast<unsigned char>(text[static_cast<std::size_t>(i)])];
      for (int row = 0; row < 8; ++row)
        for (int bit = 0; bit < 8; ++bit)
          if (glyph[row] & (0x80 >> bit))
            strip[static_cast<std::size_t>((top + row) * width_ + note_margin + 8 * i + bit)] = 0xFFFFFFFFu;
    }
  };
  for (std::size_t i = 0; i < strip_lines_.size(); ++i) line(strip_lines_[i], static_cast<int>(i));
  line(note_, static_cast<int>(strip_lines_.size()));
  if (surface_)
    surface_->set_strip(strip.data(), width_, strip_rows_);
  else
    SDL_UpdateTexture(strip_texture_, nullptr, strip.data(), width_ * static_cast<int>(sizeof(uint32_t)));
}

void SdlWindow::show(const Framebuffer& frame) {
  if (!window_ || frame.width != width_ || frame.height != height_) return;
  const std::size_t size = shown_.size();
  if (have_frame_ && std::memcmp(shown_.data(), frame.pixels, size) == 0) return;
  std::memcpy(shown_.data(), frame.pixels, size);
  have_frame_ = true;
  upload();
  present(false);
}

namespace {

// Straight into a streaming texture's own memory, which is written whole.
void write_texture(SDL_Texture* texture, const uint8_t* pixels, int width, int height) {
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &target, &pitch) != 0) return;
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + static_cast<std::size_t>(y) * pitch);
    for (int x = 0; x < width; ++x) to[x] = opaque_grey_of(from[x]);
  }
  SDL_UnlockTexture(texture);
}

}  // namespace

void SdlWindow::upload() {
  if (surface_)
    surface_->set_picture(shown_.data(), width_, height_);
  else
    write_texture(texture_, shown_.data(), width_, height_);
}

void SdlWindow::show_view(const Framebuffer& view) {
  if (!window_) return;
  if (surface_) {
    view_w_ = view.width;
    view_h_ = view.height;
    surface_->set_view(view.pixels, view_w_, view_h_);
    if (view_shown_) present(false);
    return;
  }
  if (!view_texture_ || view.width != view_w_ || view.height != view_h_) {
    if (view_texture_) SDL_DestroyTexture(view_texture_);
    view_w_ = view.width;
    view_h_ = view.height;
    view_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, view_w_, view_h_);
    if (!view_texture_) return;
  }
  write_texture(view_texture_, view.pixels, view_w_, view_h_);
  if (view_shown_) present(false);
}

void SdlWindow::set_view_shown(bool shown) {
  if (!window_ || shown == view_shown_) return;
  view_shown_ = shown;
  resize_for_view();
  redraw();
}

// Showing the view adds a screen's width on the right, as far as the desktop has
// room; hiding it takes that width away again.
void SdlWindow::resize_for_view() {
  if (covering_ ||
      (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
    return;
  int w, h;
  SDL_GetWindowSize(window_, &w, &h);
  const int gap = shape_.view_gap;
  SDL_Rect usable{0, 0, 2 * w + gap, h};
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable);
  const int wanted = view_shown_ ? std::min(2 * w + gap, usable.w) : std::max(1, (w - gap) / 2);
  SDL_SetWindowSize(window_, wanted, h);
}

void SdlWindow::reload() {
  if (!window_ || surface_) return redraw();
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  strip_texture_ = nullptr;
  if (texture_) SDL_DestroyTexture(texture_);
  if (make_texture()) upload();
  // The view comes back with its next frame.
  if (view_texture_) SDL_DestroyTexture(view_texture_);
  view_texture_ = nullptr;
  redraw();
}

void SdlWindow::redraw() { present(true); }

void SdlWindow::present(bool everything) {
  if (!window_ || !(texture_ || surface_)) return;
  int out_w, out_h;
  if (surface_)
    surface_->output_size(out_w, out_h);
  else
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const bool with_view = view_shown_ && (surface_ ? view_w_ > 0 : view_texture_ != nullptr);
  const WindowLayout layout = window_layout(shape_, out_w, out_h, width_, with_view, strip_rows_);
  if (surface_) return surface_->show(layout, with_view, everything);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (with_view) {
    SDL_RenderClear(renderer_);
  } else {
    // Only the borders beside the picture are cleared; the picture covers the rest.
    const ScreenRect& r = layout.picture;
    const SDL_Rect borders[] = {{0, 0, out_w, r.y},
                                {0, r.y + r.h, out_w, out_h - r.y - r.h},
                                {0, r.y, r.x, r.h},
                                {r.x + r.w, r.y, out_w - r.x - r.w, r.h}};
    for (const SDL_Rect& border : borders) {
      if (border.w > 0 && border.h > 0) SDL_RenderFillRect(renderer_, &border);
    }
  }
  // Shrunk below its own size, a screen would lose whole lines to nearest
  // sampling; blended, they stay visible.
  auto copy = [&](SDL_Texture* texture, int frame_w, const ScreenRect& r) {
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_SetTextureScaleMode(texture, r.w < frame_w ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
  };
  copy(texture_, width_, layout.picture);
  if (with_view) copy(view_texture_, view_w_, layout.view);
  if (strip_texture_) copy(strip_texture_, width_, layout.strip);
  SDL_RenderPresent(renderer_);
}

std::optional<FramePixel> SdlWindow::view_pixel_at(int x, int y, int& view_w, int& view_h) const {
  if (!window_ || !view_shown_ || view_w_ <= 0) return std::nullopt;
  int out_w, out_h, window_w, window_h;
  if (surface_)
    surface_->output_size(out_w, out_h);
  else
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_GetWindowSize(window_, &window_w, &window_h);
  // Mouse events count window points, which a high-density display makes fewer than pixels.
  if (window_w > 0 && window_h > 0) {
    x = static_cast<int>(int64_t{x} * out_w / window_w);
    y = static_cast<int>(int64_t{y} * out_h / window_h);
  }
  view_w = view_w_;
  view_h = view_h_;
  return frame_pixel_at(window_layout(shape_, out_w, out_h, width_, true, strip_rows_).view, view_w_, view_h_, x, y);
}

void SdlWindow::set_title_note(const std::string& note) {
  if (!window_) return;
  SDL_SetWindowTitle(window_, note.empty() ? window_title : (std::string(window_title) + " - " + note).c_str());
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
