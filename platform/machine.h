#pragma once
// The emulated machine's state: one record, reached through machine().
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

// Everything the drawing calls set and read besides the pixels; a render target
// (platform/render_target.h) saves and gives back all of it.
struct DrawingState {
  // Viewport origin in screen coordinates, and the rectangle output is clipped to.
  int origin_x = 0, origin_y = 0;
  ClipRect viewport{0, -1, 0, -1};
  ClipRect clip{0, -1, 0, -1};

  uint8_t fill_colour = 15;
  bool stroked = false;
  int16_t text_size = 1;
  int16_t mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
  int16_t justify_h = 0, justify_v = 2;
};

// For the frame, which reads what the screen shows as text: every text as it is
// drawn, with the box it fills, every clear of the viewport, and every rectangle
// saved into an image and put back (a scroll), all in screen pixels; and every
// note beside the screen. Any member may be empty.
struct ScreenTextWatch {
  std::function<void(const ClipRect& box, const char* text)> drawn;
  std::function<void(const ClipRect& area)> cleared;
  std::function<void(const void* image, const ClipRect& from)> saved;
  std::function<void(const void* image, const ClipRect& to)> put;
  std::function<void(const char* text)> noted;
};

struct Machine : DrawingState {
  Backend* backend = nullptr;
  int16_t adapter = 0;
  bool open = false;
  int16_t result = 0;  // what graphresult reports
  std::string error_text;  // the backend's reason when opening failed

  // The framebuffer drawn into: the screen, or a render target while one is active.
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;

  std::deque<uint16_t> keys;
  int pending_scan = -1;  // second half of an extended key read by getch
  bool fail_image_alloc = false;

  // Keys the frame types for the user: outside the keyboard buffer, handed over
  // one at a time as the program asks for them. The frame's runner hands more over
  // as these run out (`feeder`, true while it has more to type: `frame_typing`);
  // keys typed meanwhile wait behind them all, as many as the buffer holds.
  std::deque<uint16_t> fed;
  std::function<bool()> feeder;
  bool frame_typing = false;
  std::deque<uint16_t> typed_behind;
  // The frame around the screen sees each pressed key first (see machine_press_key).
  std::function<bool(uint16_t key, bool repeat)> frame_key_hook;
  std::function<void(int x, int y, int width, int height)> view_click_hook;

  // The watches on the screen's texts, and those on the texts drawn into a render
  // target (the view beside the screen), which trade places while one is drawn into.
  std::vector<ScreenTextWatch> text_watches, target_text_watches;
  std::string strip_text;  // the frame's text under the screen, as last handed to the backend
  // Runs as getch is about to take a key: the line editor's read, within a command.
  std::function<void()> getch_hook;

  uint64_t keys_taken = 0;
  uint64_t keys_taken_at_idle = ~uint64_t{0};  // none yet: the first poll runs the hook
  uint64_t keys_taken_at_poll = ~uint64_t{0};  // the last poll for a command found none queued
  bool idle_hook_wanted = false;                // run it at the next poll, key or not
  std::function<void()> idle_hook;
};

Machine& machine();  // a backend must be installed before the program runs

void machine_present();
void machine_present_view(const Framebuffer& view);

// Adds a watch on the screen's texts beside those already there (machine_install
// removes them all); none costs nothing. A text drawn into a render target never
// reaches them: it goes to the watches on the target's texts instead.
void machine_watch_texts(ScreenTextWatch watch);
void machine_watch_target_texts(ScreenTextWatch watch);
// What the drawing calls report to the watches.
void machine_text_drawn(const ClipRect& box, const char* text);
void machine_area_cleared(const ClipRect& area);
void machine_image_saved(const void* image, const ClipRect& from);
void machine_image_put(const void* image, const ClipRect& to);
void machine_noted(const char* text);

// Runs hook each time getch is about to take a new key, before it waits: the line
// editor reads its keys so, inside a command, once it has drawn what the last key
// did to its field. An empty hook removes it.
void machine_before_getch(std::function<void()> hook);

// Runs hook when the program polls for its next command with none queued, once after
// each key it took (and at the first poll), before the screen is presented: the
// moment a second screen may be drawn from the program's state, which no command is
// changing then. An empty hook removes it.
void machine_on_idle(std::function<void()> hook);
// Runs the idle hook once more at the next poll, though no key was taken: for work
// the frame queued between commands from outside the program's own calls (a page's
// control), which must run where the program waits.
void machine_want_idle_hook();

// The frame around the screen (a layer above) takes the keys it owns before the
// program sees them: the hook returns true for a key it took. An empty hook
// removes it.
void machine_on_frame_key(std::function<bool(uint16_t key, bool repeat)> hook);
// A click or a touch on the view beside the screen (machine_click_view): the
// frame's. An empty hook removes it.
void machine_on_view_click(std::function<void(int x, int y, int width, int height)> hook);

// Keys for the program from the frame, in order, none lost: each is handed over
// when the program asks for a key and the keyboard buffer is empty.
void machine_feed_key(uint16_t key);
// The frame's runner, asked for more keys whenever the fed ones run out while it
// says it has more; it feeds some (or none, having done what it does between
// keys) and returns whether it still has more. machine_frame_typing tells the
// machine it has: keys typed from then on wait behind the runner's.
void machine_on_feed(std::function<bool()> feeder);
void machine_frame_typing();
// Hands over the next fed key, then a key typed behind them; false when none waits.
bool machine_take_fed_key();

// The program waits for its next command: its last poll for one found no key
// queued and it has taken none since. Only then is its state the one a command
// left, which the frame reads, and a key typed starts a new command.
bool machine_between_commands();

inline constexpr uint8_t drawing_colour = 15;
inline constexpr std::size_t keyboard_buffer_keys = 15;

// The box outtextxy fills with this text in the present style and justification, in
// screen coordinates, before clipping.
ClipRect text_place(int16_t x, int16_t y, const char* text);

// Screen coordinates; the caller has clipped.
void fill_screen_rect(const ClipRect& r, uint8_t colour);
// Viewport coordinates; clipped here, once per call.
void draw_line(int x1, int y1, int x2, int y2);
// The same line in any raster of `width` bytes a row, in its own coordinates,
// clipped to c.
void raster_line(uint8_t* pixels, int width, const ClipRect& c, int x1, int y1, int x2, int y2);

// Integer division rounded toward minus infinity.
inline int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
