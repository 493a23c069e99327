/*
 * Keeps two copies of each piece, the newest pixels (now) and those last put on the window's
 * surface (drawn), and works from the difference. The setters only replace the newest copy. show()
 * fetches the surface, decides whether all of it must be painted again, then draws picture, view
 * and strip, gathering in changed_ the rectangles SDL is asked to send. Emptying a piece's drawn
 * copy is how a step forces that piece to be painted whole. open() comes first, since the later
 * calls use the window it stores.
 */
#include "platform/sdl/surface_screen.h"

#include <algorithm>

#include "platform/grey_levels.h"

namespace {

uint32_t argb_of(uint8_t pixel) { return opaque_grey_of(pixel); }
uint32_t argb_of(uint32_t pixel) { return pixel; }

// The far edges are exclusive: on a surface 640 wide, x = 600 with w = 40 fits and w = 41 does
// not.
bool inside(const ScreenRect& r, const SDL_Surface* surface) {
  return r.x >= 0 && r.y >= 0 && r.x + r.w <= surface->w && r.y + r.h <= surface->h;
}

bool same_layout(const WindowLayout& a, const WindowLayout& b) {
  return a.picture == b.picture && a.view == b.view && a.strip == b.strip;
}

}  // namespace

template <class Pixel>
void SurfaceScreen::Piece<Pixel>::set(const Pixel* pixels, int width, int height) {
  // Comparing lengths would not do: 320 x 200 and 200 x 320 hold equally many pixels, but their
  // rows no longer correspond.
  if (width != w || height != h) drawn.clear();
  w = width;
  h = height;
  now.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

bool SurfaceScreen::open(SDL_Window* window) {
  window_ = window;
  surface_ = nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface && surface->format->BytesPerPixel == 4;
}

void SurfaceScreen::set_picture(const uint8_t* pixels, int width, int height) { picture_.set(pixels, width, height); }
void SurfaceScreen::set_view(const uint8_t* pixels, int width, int height) { view_.set(pixels, width, height); }
void SurfaceScreen::set_strip(const uint32_t* argb, int width, int height) { strip_.set(argb, width, height); }

void SurfaceScreen::output_size(int& w, int& h) {
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  w = surface ? surface->w : 0;
  h = surface ? surface->h : 0;
}

void SurfaceScreen::show(const WindowLayout& layout, bool with_view, bool everything) {
  // A resized window's surface is made anew, so the last one's pixels are gone.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4) return;
  // The view's flag counts too, since a view that goes away leaves pixels which only the black
  // fill removes.
  const bool anew = everything || surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_ ||
                    !same_layout(layout, layout_) || with_view != with_view_;
  const SDL_PixelFormat* format = surface->format;
  if (anew) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(format, 0, 0, 0));
    picture_.drawn.clear();
    view_.drawn.clear();
    strip_.drawn.clear();
    surface_ = surface;
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    layout_ = layout;
    with_view_ = with_view;
  }
  changed_.clear();
  // The view's map uses the greys between black and white.
  uint32_t greys[grey_levels];
  for (uint8_t level = 0; level < grey_levels; ++level)
    greys[level] = SDL_MapRGB(format, grey_of(level), grey_of(level), grey_of(level));
  // A value past the last grey takes the last one, which keeps the index inside the table.
  const auto grey = [&greys](uint8_t pixel) { return greys[pixel < grey_levels ? pixel : grey_levels - 1]; };
  draw(surface, picture_, layout.picture, grey);
  if (with_view) draw(surface, view_, layout.view, grey);
  draw(surface, strip_, layout.strip, [format](uint32_t argb) {
    return SDL_MapRGB(format, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb));
  });
  // The black fill also touched pixels outside the pieces, which changed_ does not cover.
  if (anew)
    SDL_UpdateWindowSurface(window_);
  else if (!changed_.empty())
    SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
}

template <class Pixel, class Colour>
void SurfaceScreen::draw(SDL_Surface* surface, Piece<Pixel>& piece, const ScreenRect& at, Colour colour) {
  // The rows are written straight into the surface's memory, so a rectangle reaching past its edge
  // is not drawn at all.
  if (piece.w <= 0 || piece.h <= 0 || at.w <= 0 || at.h <= 0 || !inside(at, surface)) return;
  if (at.w < piece.w) {
    // Shrunk, a screen would lose whole lines to nearest sampling; SDL's
    // blending keeps them visible, as the renderer showed them.
    if (piece.drawn == piece.now) return;
    blend(surface, piece, at);
    changed_.push_back({at.x, at.y, at.w, at.h});
  } else {
    // The scaler is kept from show to show; once either size changes, rows placed by the old one
    // say nothing about what is on the surface.
    if (piece.scaler.from_w() != piece.w || piece.scaler.from_h() != piece.h || piece.scaler.to_w() != at.w ||
        piece.scaler.to_h() != at.h) {
      piece.scaler = PictureScaler(piece.w, piece.h, at.w, at.h);
      piece.drawn.clear();
    }
    // SDL gives the pitch in bytes, and rows may be padded: 2560 bytes step 640 pixels, whatever
    // the surface's width.
    const int pitch = surface->pitch / 4;
    uint32_t* target = static_cast<uint32_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(at.y) * pitch + at.x;
    const Pixel* before = piece.drawn.empty() ? nullptr : piece.drawn.data();
    for (const RowRun& run : piece.scaler.draw(piece.now.data(), before, colour, target, pitch))
      changed_.push_back({at.x, at.y + run.top, at.w, run.rows});
  }
  // Copied last, because `before` points into the old copy while the rows are compared.
  piece.drawn = piece.now;
}

// Through a software renderer of SDL's own on the surface, which is what the
// window's renderer is.
template <class Pixel>
void SurfaceScreen::blend(SDL_Surface* surface, const Piece<Pixel>& piece, const ScreenRect& at) {
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) return;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, piece.w, piece.h);
  if (texture) {
    std::vector<uint32_t> argb(piece.now.size());
    std::transform(piece.now.begin(), piece.now.end(), argb.begin(), [](Pixel p) { return argb_of(p); });
    SDL_UpdateTexture(texture, nullptr, argb.data(), piece.w * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const SDL_Rect dst{at.x, at.y, at.w, at.h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(texture);
  }
  SDL_DestroyRenderer(renderer);
  // A clip rectangle left on the surface would outlast the renderer and limit the next
  // SDL_FillRect.
  SDL_SetClipRect(surface, nullptr);
}
