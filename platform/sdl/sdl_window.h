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
#include "platform/sdl/strip_text.h"
#include "platform/screen_fit.h"
#include "platform/sdl/surface_screen.h"

class SdlWindow {
 public:
  // Starts SDL's video and opens the window for a framebuffer of this size, in
  // the frame's shape, with room for the note strip below it when `strip` is
  // true; on failure `error` says why, in one line for the user.
  // A window kept by close() is taken up again, with its size, place and
  // fullscreen, for a framebuffer of any size.
  bool open(int width, int height, const FrameSetup& setup, bool strip, std::string& error);
  // Keeps the window for the next open(), showing what it showed, so that a
  // program that closes its graphics and opens them again stays in one window.
  void close();
  // Closes the window itself, as the program ends.
  void end();
  bool is_open() const { return window_ != nullptr; }

  // Shows the frame; does nothing when it is what the window already shows.
  void show(const Framebuffer& frame);
  // Draws the shown frame again, to the window's present size, all of it.
  void redraw();
  // The texture may be lost with the render device; upload the frame again.
  void reload();
  void toggle_fullscreen();
  // Between filling the display and keeping to whole steps.
  void set_fill(FillMode fill);
  void toggle_fill();
  // Where the pieces stand now, in the window's pixels.
  WindowLayout layout();
  SDL_Window* sdl_window() const { return window_; }
  // Keeps the window's place, size and fullscreen for a program started again
  // by exec in this process, whose window opens as this one stands; called as
  // the window moves or changes size.
  void remember_place();
  // Writes the text on the note strip (UTF-8, in a scalable font); an empty
  // text clears it. Without a strip, nothing happens.
  void show_note(const std::string& text);
  // The frame's text above the note on the strip, a paragraph for each line of
  // it (ended by '\n'), wrapped; an empty text leaves the note's line alone. The
  // window grows to keep the screen at its scale where it may.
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
  std::optional<FramePixel> view_pixel_at(int x, int y, int& view_w, int& view_h);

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
  bool strip_ = false;
  StripText text_;
  std::string note_;
  std::vector<std::string> strip_lines_;
  std::vector<uint32_t> strip_pixels_;  // as last drawn, strip_w_ x strip_h_
  int strip_w_ = 0, strip_h_ = 0;
  bool strip_stale_ = true;
  FillMode fill_ = FillMode::where_small;
  bool kept_ = false;
  WindowLayout shown_layout_{};  // as last presented
  int sized_h_ = 0;              // the height the window was last given here  // closed, the window kept for the next open
  std::vector<uint8_t> shown_;  // the framebuffer as last uploaded
  bool have_frame_ = false;
  bool covering_ = false;  // sized to the display, for want of a window manager
  SDL_Rect windowed_{};    // where the window was before it covered the display

  SDL_Texture* view_texture_ = nullptr;
  int view_w_ = 0, view_h_ = 0;
  bool view_shown_ = false;

  bool make_texture();
  void upload();
  std::vector<std::string> paragraphs() const;
  WindowLayout layout_for(int out_w, int out_h, bool with_view);
  bool windowed() const;
  SDL_Rect place_asked() const;
  void strip_changed();
  void draw_strip(const ScreenRect& at);
  // Shows the pieces; unless `everything`, only what changed where the path can tell.
  void present(bool everything);
  void resize_for_view();
};
