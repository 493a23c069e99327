#pragma once
// The window's pieces drawn by the processor straight into the window's own
// surface, which the X server reads from shared memory where it has MIT-SHM:
// each source row is scaled once, the borders are painted only when the layout
// changes, and the server is sent only the rows that changed. For a display
// whose OpenGL draws on the processor, where a renderer would scale and send the
// whole window at every frame.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/screen_fit.h"
#include "platform/sdl/picture_scaler.h"

class SurfaceScreen {
 public:
  // Takes the window's surface; false where it is not 32 bits a pixel, which
  // this path does not draw.
  bool open(SDL_Window* window);

  // The pieces as they are now, copied: the screen and the view in the machine's
  // one-byte pixels (lit when not 0), the note strip in ARGB.
  void set_picture(const uint8_t* pixels, int width, int height);
  void set_view(const uint8_t* pixels, int width, int height);
  void set_strip(const uint32_t* argb, int width, int height);

  // The surface's size, which the layout is made for.
  void output_size(int& w, int& h);

  // Shows the pieces where `layout` puts them, the view only `with_view`: only
  // what changed since the last show, or, with `everything` (the window was
  // exposed or resized) or a new layout, the whole window.
  void show(const WindowLayout& layout, bool with_view, bool everything);

 private:
  template <class Pixel>
  struct Piece {
    std::vector<Pixel> now, drawn;  // drawn: as on the surface, empty when not there
    int w = 0, h = 0;
    PictureScaler scaler;
    void set(const Pixel* pixels, int width, int height);
  };

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // as last drawn on
  int surface_w_ = 0, surface_h_ = 0;
  WindowLayout layout_{};
  bool with_view_ = false;
  Piece<uint8_t> picture_, view_;
  Piece<uint32_t> strip_;
  std::vector<SDL_Rect> changed_;

  template <class Pixel, class Colour>
  void draw(SDL_Surface* surface, Piece<Pixel>& piece, const ScreenRect& at, Colour colour);
  template <class Pixel>
  void blend(SDL_Surface* surface, const Piece<Pixel>& piece, const ScreenRect& at);
};
