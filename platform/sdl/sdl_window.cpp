/*
 * Keeps one SDL window showing a greyscale frame, with an optional text strip below it and an
 * optional second view beside it. Pixels arrive through show() and show_view(), are copied to a
 * texture or, when drawing falls to the processor, handed to a SurfaceScreen, and present() then
 * works out the layout and puts the pieces on the screen. Layout and text depend on each other,
 * because the strip's height follows its width and font and takes room from the picture, so
 * several methods repeat the sum until it settles. open() must succeed before the drawing calls
 * have any effect; close() leaves the window standing for another open(), while end() destroys it.
 */
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/grey_levels.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/screen_fit.h"
#include "platform/sdl/window_manager.h"

namespace {

constexpr const char* window_title = "WAVELET TRANSFORM DEMO";
constexpr const char* carried_place_variable = "WAVEDEMO_WINDOW_PLACE";

// Travels in the environment variable as four numbers and a letter, such as "100 80 960 720 f": x,
// y, width, height, then w for windowed, f for fullscreen or c for covering. remember_place()
// writes it and carried_place() reads it, so the two must change together.
struct CarriedPlace {
  SDL_Rect box{};  // the window's when not fullscreen
  enum { windowed, fullscreen, covering } mode = windowed;
};
constexpr const char* no_display_text = "No display found: wavedemo-play runs the demonstration without one";

// A variable that is set but empty counts as not asked for.
bool driver_asked_for() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && *asked;
}

// On failure the video subsystem is left shut down and `error` filled, so open() can return at
// once without calling end().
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
    // Balances the successful start above; open() does no cleanup of its own when this function
    // fails.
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
// width that leaves some of the desktop free, and the strip below, whose font
// follows the window's height.
void initial_size(const ScreenShape& shape, int frame_w, bool strip, StripText& text,
                  const std::vector<std::string>& paragraphs, int& w, int& h) {
  // These bounds stand if SDL cannot report the desktop's.
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int room_w = usable.w * 9 / 10, room_h = usable.h * 9 / 10;
  int strip_h = 0;
  // The strip's height depends on the font and width, which depend on the window, which must leave
  // room for the strip. The first round assumes no strip, and the loop ends as soon as a round
  // needs the height it assumed.
  for (int round = 0; round < 4; ++round) {
    const int fit_w = whole_screen_width(shape, room_w, room_h, frame_w, strip_h);
    // Rounds down to a whole multiple: with a frame 320 wide, a fit of 1000 gives 3 x 320 = 960. A
    // fit below 320 still gives 320, so the window may then exceed the room.
    w = std::max(1, fit_w / frame_w) * frame_w;
    h = shape.height_for(w) + strip_h;
    if (!strip) return;
    text.size_for(w, h);
    const int needed = text.height_for(paragraphs, w);
    if (needed == strip_h) return;
    strip_h = needed;
  }
  // Reached when four rounds have not settled: the width is the last round's, and the height takes
  // in the strip height measured last.
  h = shape.height_for(w) + strip_h;
}

// Gives nothing when the variable is missing, has fewer than five fields, holds an empty size or
// ends in an unknown letter; open() then uses its own centred place and size.
std::optional<CarriedPlace> carried_place() {
  const char* text = SDL_getenv(carried_place_variable);
  CarriedPlace carried;
  char mode = 0;
  if (!text || std::sscanf(text, "%d %d %d %d %c", &carried.box.x, &carried.box.y, &carried.box.w, &carried.box.h,
                           &mode) != 5 ||
      carried.box.w <= 0 || carried.box.h <= 0 || (mode != 'w' && mode != 'f' && mode != 'c'))
    return std::nullopt;
  carried.mode = mode == 'w' ? CarriedPlace::windowed : mode == 'f' ? CarriedPlace::fullscreen : CarriedPlace::covering;
  return carried;
}

}  // namespace

// Two paths: a window that still exists is reused and only what depends on the frame's size is
// remade; otherwise video is started and the window built from nothing. Both end with a blank
// frame uploaded and drawn.
bool SdlWindow::open(int width, int height, const FrameSetup& setup, bool strip, std::string& error) {
  shape_ = setup.shape;
  strip_ = strip;
  note_.clear();
  strip_lines_.clear();
  strip_stale_ = true;
  if (window_) {
    // The window the program had before it closed its graphics, as it stands.
    kept_ = false;
    // The texture has the frame's size fixed in it, so a new size needs a new one. The surface
    // path has no such texture and takes the size with each upload.
    if (width != width_ || height != height_) {
      width_ = width;
      height_ = height;
      if (!surface_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        if (!make_texture()) {
          error = std::string("No window could be opened (") + SDL_GetError() +
                  "): wavedemo-play runs the demonstration without a display";
          end();
          return false;
        }
      }
    }
    // Clearing have_frame_ makes the next show() upload its frame even if that is all zeros and so
    // equal to this blank one.
    shown_.assign(static_cast<std::size_t>(width) * height, 0);
    have_frame_ = false;
    upload();
    redraw();
    return true;
  }
  RendererProbe renderer_probe;
  if (!start_video(error)) return false;
  width_ = width;
  height_ = height;
  int w, h;
  initial_size(shape_, width, strip_, text_, paragraphs(), w, h);
  const std::optional<CarriedPlace> carried = carried_place();
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  // A carried box replaces both the centred position and the size just worked out.
  if (carried) x = carried->box.x, y = carried->box.y, w = carried->box.w, h = carried->box.h;
  const bool on_processor = renderer_probe.choose();
  {
    QuietStderr quiet;
    window_ = SDL_CreateWindow(window_title, x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ && on_processor) {
      surface_ = std::make_unique<SurfaceScreen>();
      // A surface that cannot be opened is dropped, which sends the code on to the renderer below.
      if (!surface_->open(window_)) surface_.reset();
    }
    if (window_ && !surface_) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      // The software renderer is the second try, for when SDL finds no other that works.
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!surface_ && (!renderer_ || !make_texture())) {
    // The message is put together before end(), whose SDL calls could replace the error text.
    // end() copes with whatever part of the window was made, as it tests each piece.
    error = std::string("No window could be opened (") + SDL_GetError() +
            "): wavedemo-play runs the demonstration without a display";
    end();
    return false;
  }
  sized_h_ = h;
  SDL_StartTextInput();
  shown_.assign(static_cast<std::size_t>(width) * height, 0);
  have_frame_ = false;
  upload();
  // The window was created at its windowed box, so toggling now records that box as the place to
  // return to. Whether it becomes fullscreen or covering is decided afresh from the window
  // manager's presence, not from the carried letter. It comes after upload() because the toggle
  // redraws.
  if (carried && carried->mode != CarriedPlace::windowed) toggle_fullscreen();
  redraw();
  return true;
}

// A window manager puts a new window's frame where it is asked to: asked for
// this, a window stands where this one does.
SDL_Rect SdlWindow::place_asked() const {
  SDL_Rect box = window_box(window_);
  int top = 0, left = 0;
  // SDL gives the place of the window's inside, the manager places its frame. With borders of 5 at
  // the left and 30 at the top, an inside at (105, 130) becomes (100, 100); without this a
  // restarted window would creep down and right each time.
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) box.x -= left, box.y -= top;
  return box;
}

// The window's place, size and fullscreen ride in the process's environment,
// which a program started again in the same process (exec) inherits.
void SdlWindow::remember_place() {
  if (!window_) return;
  // Away from the windowed state, the box saved by toggle_fullscreen() is what matters, not the
  // display-sized one. If none has been saved, as with a window maximised from the start, its
  // width is 0 and the variable stays as it was.
  const SDL_Rect box = windowed() ? place_asked() : windowed_;
  if (box.w <= 0 || box.h <= 0) return;
  const char mode = covering_ ? 'c' : windowed() ? 'w' : 'f';
  const std::string place = std::to_string(box.x) + " " + std::to_string(box.y) + " " + std::to_string(box.w) + " " +
                            std::to_string(box.h) + " " + mode;
  SDL_setenv(carried_place_variable, place.c_str(), 1);
}

// window_ stays set, which is how the next open() knows to reuse it, and is_open() stays true.
// Hiding the view also takes its width off the window.
void SdlWindow::close() {
  if (!window_) return;
  kept_ = true;
  set_view_shown(false);
}

// Textures go before the renderer that owns them, and the renderer and surface before the window
// they draw on. Each piece is tested first, so this also clears up after an open() that failed
// halfway.
void SdlWindow::end() {
  kept_ = false;
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  if (view_texture_) SDL_DestroyTexture(view_texture_);
  view_texture_ = nullptr;
  view_shown_ = false;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  surface_.reset();
  const bool had_window = window_ != nullptr;
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  strip_texture_ = nullptr;
  strip_w_ = strip_h_ = 0;
  renderer_ = nullptr;
  window_ = nullptr;
  // The second test covers an open() that started video but got no window.
  if (had_window || SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Overwrites texture_ without freeing it, so callers destroy the old texture first. The 32-bit
// format is the one write_texture() fills in.
bool SdlWindow::make_texture() {
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
  strip_stale_ = true;
  return texture_ != nullptr;
}

// The note comes last and is present even when empty. Measuring and drawing both take their text
// from here, so the height reserved matches what is drawn.
std::vector<std::string> SdlWindow::paragraphs() const {
  std::vector<std::string> all = strip_lines_;
  all.push_back(note_);
  return all;
}

void SdlWindow::show_note(const std::string& text) {
  if (!window_ || !strip_ || text == note_) return;
  note_ = text;
  strip_changed();
}

void SdlWindow::show_strip_text(const std::string& text) {
  if (!window_ || !strip_) return;
  std::vector<std::string> lines;
  // Without a further '\n' the line ends with the text. "a\nb\n" gives two lines, as a final '\n'
  // starts no new one, while "a\n\nb" gives three with an empty one between.
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  if (lines == strip_lines_) return;
  strip_lines_ = std::move(lines);
  strip_changed();
}

// A covering window carries none of SDL's fullscreen flags, hence the separate test.
bool SdlWindow::windowed() const {
  return !covering_ &&
         !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED));
}

// A strip that grew would take rows from the screen: a window of its own size
// grows instead, as far as the desktop has room, so that the screen keeps its
// scale, and shrinks again as the strip does while no one has resized it;
// fullscreen, the strip's room was the display's to begin with.
void SdlWindow::strip_changed() {
  strip_stale_ = true;
  if (windowed() && shown_layout_.picture.w > 0) {
    const WindowLayout& before = shown_layout_;
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    // If the desktop's bounds are unknown, this large height leaves the growth practically without
    // a limit.
    SDL_Rect usable{0, 0, w, 1 << 14};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable);
    // Starts from the picture alone and adds the strip: a picture 720 high with a strip of 60
    // wants 780. The font may follow the height, so the strip is measured again until the sum
    // stays the same.
    int wanted = before.picture.h;
    for (int round = 0; round < 4; ++round) {
      text_.size_for(w, wanted);
      const int needed = std::min(before.picture.h + text_.height_for(paragraphs(), before.strip.w), usable.h);
      if (needed == wanted) break;
      wanted = needed;
    }
    // Growing waits until the present height would really narrow the picture; a strip that fits
    // into spare border rows leaves the window alone. Shrinking requires the height to be still
    // the one set here, since another height means someone resized the window.
    const bool squeezed = wanted > h && layout_for(w, h, before.view.w > 0).picture.w < before.picture.w;
    if (squeezed || (wanted < h && h == sized_h_)) {
      SDL_SetWindowSize(window_, w, wanted);
      sized_h_ = wanted;
    }
  }
  redraw();
}

WindowLayout SdlWindow::layout() {
  int out_w = 0, out_h = 0;
  if (!window_) return {};
  if (surface_)
    surface_->output_size(out_w, out_h);
  else
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  // A view that is switched on but has not yet delivered any pixels gets no room.
  const bool with_view = view_shown_ && (surface_ ? view_w_ > 0 : view_texture_ != nullptr);
  return layout_for(out_w, out_h, with_view);
}

// The strip's height follows its width, which follows the room the strip
// leaves: taller strips only narrow the screen, so a few rounds settle it.
WindowLayout SdlWindow::layout_for(int out_w, int out_h, bool with_view) {
  // Decides whether the picture may leave whole steps. With the view shown, the picture has half
  // the width less the gap: 1936 pixels with a gap of 16 leave it 960.
  const auto fill = [&](int strip_h) {
    return fill_ == FillMode::always ||
           (fill_ == FillMode::where_small &&
            whole_steps_leave_it_small(shape_, with_view ? std::max(1, (out_w - shape_.view_gap) / 2) : out_w, out_h,
                                       width_, strip_h));
  };
  if (!strip_) return window_layout(shape_, out_w, out_h, width_, with_view, 0, fill(0));
  text_.size_for(out_w, out_h);
  const std::vector<std::string> all = paragraphs();
  // Measured at the full width first; the loop below only ever raises the height, so it cannot
  // swing between two layouts.
  int strip_h = text_.height_for(all, out_w);
  WindowLayout layout = window_layout(shape_, out_w, out_h, width_, with_view, strip_h, fill(strip_h));
  for (int round = 0; round < 8; ++round) {
    const int needed = text_.height_for(all, layout.strip.w);
    if (needed <= strip_h) break;
    strip_h = needed;
    layout = window_layout(shape_, out_w, out_h, width_, with_view, strip_h, fill(strip_h));
  }
  return layout;
}

void SdlWindow::draw_strip(const ScreenRect& at) {
  if (!strip_ || at.w <= 0 || at.h <= 0) return;
  // Rendering text is costly next to a frame, so the strip is drawn again only for new text or a
  // new size.
  if (!strip_stale_ && at.w == strip_w_ && at.h == strip_h_) return;
  strip_pixels_ = text_.draw(paragraphs(), at.w, at.h);
  strip_stale_ = false;
  if (surface_) {
    strip_w_ = at.w;
    strip_h_ = at.h;
    surface_->set_strip(strip_pixels_.data(), at.w, at.h);
    return;
  }
  // The sizes must be compared before they are overwritten below, because a texture cannot change
  // its size.
  if (!strip_texture_ || at.w != strip_w_ || at.h != strip_h_) {
    if (strip_texture_) SDL_DestroyTexture(strip_texture_);
    strip_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, at.w, at.h);
  }
  strip_w_ = at.w;
  strip_h_ = at.h;
  if (strip_texture_)
    SDL_UpdateTexture(strip_texture_, nullptr, strip_pixels_.data(), at.w * static_cast<int>(sizeof(uint32_t)));
}

// A frame of another size than open() was given is ignored, which also keeps the copy within
// shown_. The comparison lets a program offer every frame without causing needless drawing.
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
    // Rows are found by the pitch, since SDL may pad them: 320 pixels take 1280 bytes, but the
    // next row can start later.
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
    // The view is then left out of the layout, and the next frame tries again to make the texture.
    if (!view_texture_) return;
  }
  write_texture(view_texture_, view.pixels, view_w_, view_h_);
  if (view_shown_) present(false);
}

void SdlWindow::set_view_shown(bool shown) {
  if (!window_ || shown == view_shown_) return;
  // Set before resize_for_view(), which reads it to choose between widening and narrowing.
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
  // The two sums undo each other: with a gap of 16, a width of 960 grows to 1936 and (1936 - 16) /
  // 2 gives 960 again.
  const int wanted = view_shown_ ? std::min(2 * w + gap, usable.w) : std::max(1, (w - gap) / 2);
  SDL_SetWindowSize(window_, wanted, h);
}

void SdlWindow::reload() {
  // The surface path keeps no textures that could be lost, so drawing again is enough.
  if (!window_ || surface_) return redraw();
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  strip_texture_ = nullptr;
  // With no texture and a size of 0, draw_strip() makes the strip anew at the next present().
  strip_w_ = strip_h_ = 0;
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
  const WindowLayout layout = layout_for(out_w, out_h, with_view);
  // Kept so that strip_changed() can compare the picture's scale with what was last on the screen.
  shown_layout_ = layout;
  draw_strip(layout.strip);
  if (surface_) return surface_->show(layout, with_view, everything);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (with_view) {
    SDL_RenderClear(renderer_);
  } else {
    // Only the borders beside the picture are cleared; the picture covers the rest.
    const ScreenRect& r = layout.picture;
    // The top and bottom bands span the full width, the side bands just the picture's rows. A
    // 960x720 picture at (20, 40) in 1000x800 leaves bands 40 high above and below and 20 wide at
    // each side. The strip is copied over the lower band afterwards.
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
  // Passing the strip's own width keeps it on nearest sampling, so its letters stay sharp.
  if (strip_texture_ && layout.strip.h > 0) copy(strip_texture_, layout.strip.w, layout.strip);
  SDL_RenderPresent(renderer_);
}

std::optional<FramePixel> SdlWindow::view_pixel_at(int x, int y, int& view_w, int& view_h) {
  // On this return view_w and view_h are left unwritten.
  if (!window_ || !view_shown_ || view_w_ <= 0) return std::nullopt;
  int out_w, out_h, window_w, window_h;
  if (surface_)
    surface_->output_size(out_w, out_h);
  else
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_GetWindowSize(window_, &window_w, &window_h);
  // Mouse events count window points, which a high-density display makes fewer than pixels.
  if (window_w > 0 && window_h > 0) {
    // With 960 points across 1920 pixels, x = 100 becomes 200. The product is taken in 64 bits so
    // that it cannot overflow an int.
    x = static_cast<int>(int64_t{x} * out_w / window_w);
    y = static_cast<int>(int64_t{y} * out_h / window_h);
  }
  view_w = view_w_;
  view_h = view_h_;
  return frame_pixel_at(layout_for(out_w, out_h, true).view, view_w_, view_h_, x, y);
}

void SdlWindow::set_title_note(const std::string& note) {
  if (!window_) return;
  // The joined string is a temporary that lives until the call has returned, so its c_str() is
  // valid throughout.
  SDL_SetWindowTitle(window_, note.empty() ? window_title : (std::string(window_title) + " - " + note).c_str());
}

// Covering is tested first because SDL's flags do not show it. The windowed box must be saved
// before the window changes, as neither the way back nor remember_place() could find it
// afterwards.
void SdlWindow::toggle_fullscreen() {
  if (!window_) return;
  if (covering_) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    covering_ = false;
  } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (window_manager_present(window_)) {
    windowed_ = place_asked();
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Nobody would act on a fullscreen request: the window itself covers the
    // display, which without a window manager it may.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    // Without a window manager there is no frame to allow for, so the plain box is taken instead
    // of place_asked().
    windowed_ = window_box(window_);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    covering_ = true;
  }
  // Comes after covering_ is updated, since the letter it writes depends on it.
  remember_place();
  redraw();
}

// The mode can be set before a window exists and is kept across open() and end().
void SdlWindow::set_fill(FillMode fill) {
  fill_ = fill;
  if (window_) redraw();
}

void SdlWindow::toggle_fill() {
  // Goes by what is on the screen, so that the first toggle always shows a change of mode. In
  // where_small with a frame 320 wide, a picture of 960 stands at whole steps and switches to
  // always; one of 1000 leaves a remainder of 40, counts as filling and switches to never.
  const bool filling =
      fill_ == FillMode::always || (fill_ == FillMode::where_small && layout().picture.w % width_ != 0);
  set_fill(filling ? FillMode::never : FillMode::always);
}
