#pragma once
// The window that shows the machine's framebuffer.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_setup.h"
#include "platform/screen_fit.h"
#include "platform/sdl/surface_screen.h"

class SdlWindow {
 public:
  // Starts SDL's video and opens the window for a framebuffer of this size, in
  // the frame's shape, with room for the note strip below it when `strip` is
  // true; on failure `error` says why, in one line for the user.
  bool open(int width, int height, const FrameSetup& setup, bool strip, std::string& error);
  void close();
  bool is_open() const { return window_ != nullptr; }

  // Shows the frame; does nothing when it is what the window already shows.
  void show(const Framebuffer& frame);
  // Draws the shown frame again, to the window's present size, all of it.
  void redraw();
  // The texture may be lost with the render device; upload the frame again.
  void reload();
  void toggle_fullscreen();
  // Writes the text on the note strip, in the machine's bitmap font; an empty
  // text clears it. Without a strip, nothing happens.
  void show_note(const std::string& text);
  // The frame's text above the note on the strip, a line for each line of it
  // (ended by '\n'); an empty text leaves the note's line alone.
  void show_strip_text(const std::string& text);
  // The title, followed by the note when it is not empty.
  void set_title_note(const std::string& note);

  // The wavelet view: kept up to date whether shown or not; set_view_shown shows
  // it beside the screen, widening the window when it is neither fullscreen nor
  // maximised, and hides it again.
  void show_view(const Framebuffer& view);
  void set_view_shown(bool shown);
  bool view_shown() const { return view_shown_; }
  // The view's pixel under the window's point (x, y), as a mouse event gives it;
  // none while the view is hidden or off it. `view_w`, `view_h`: the view's size.
  std::optional<FramePixel> view_pixel_at(int x, int y, int& view_w, int& view_h) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* strip_texture_ = nullptr;
  // Where OpenGL would draw on the processor: no renderer, the pieces drawn on
  // the window's surface instead.
  std::unique_ptr<SurfaceScreen> surface_;
  int width_ = 0, height_ = 0;
  ScreenShape shape_;
  int line_rows_ = 0;   // a line of the strip; 0: no strip
  int strip_rows_ = 0;  // the whole strip
  std::string note_;
  std::vector<std::string> strip_lines_;
  std::vector<uint8_t> shown_;  // the framebuffer as last uploaded
  bool have_frame_ = false;
  bool covering_ = false;  // sized to the display, for want of a window manager
  SDL_Rect windowed_{};    // where the window was before it covered the display

  SDL_Texture* view_texture_ = nullptr;
  int view_w_ = 0, view_h_ = 0;
  bool view_shown_ = false;

  bool make_texture();
  void upload();
  void upload_note();
  // Shows the pieces; unless `everything`, only what changed where the path can tell.
  void present(bool everything);
  void resize_for_view();
};
