#pragma once
// The seam between the machine and whatever shows its screen. The machine does all
// drawing into its own framebuffer and keeps the key queue; a backend only presents
// the framebuffer, turns its input into key words, sounds the tone and keeps time.
//
// Contract:
// - open_screen is called by initgraph with the emulated adapter's screen size.
//   It returns false with a message for the user when no screen can be had; the
//   message becomes graphresult's error text. close_screen is called by closegraph.
// - present shows the whole framebuffer (one byte a pixel, 0 black, 15 white,
//   `width` pixels a row). The machine calls it before it blocks: before pump(true)
//   and before wait_ms.
// - pump_input pushes key words with machine_push_key, at most what has arrived.
//   wait = false returns at once. wait = true is called only while the machine's
//   key queue is empty, because the program has nothing to do but wait for a key:
//   it may block until at least one event arrived (a window backend sleeps in its
//   event wait; never spin). It may return without pushing a key (the event was
//   something else); the machine then asks again or reports no key, as its caller
//   requires.
// - tone_on starts a square tone at hz (replacing one that sounds); tone_off stops it.
// - note shows one short line that says why the program refused something. It
//   lives beside the emulated screen, never in the framebuffer; a newer note
//   replaces the one shown. Backends that show nothing ignore it.
// - now_ms and wait_ms are the machine's one clock: delays and the length of a
//   tone are measured with it. A window backend runs it in real time; the headless
//   backend runs it virtually.
// - The remaining calls report what the program does, for backends that keep a
//   record of it; they draw nothing and default to doing nothing.
#include <cstdint>
#include <string>

struct ClipRect {
  int left, top, right, bottom;  // inclusive screen coordinates; empty when left > right
  bool empty() const { return left > right || top > bottom; }
};

struct Framebuffer {
  const uint8_t* pixels;
  int width, height;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool open_screen(int width, int height, std::string& error) = 0;
  virtual void close_screen() = 0;
  virtual void present(const Framebuffer& frame) = 0;
  virtual void pump_input(bool wait) = 0;
  virtual void tone_on(uint16_t hz) = 0;
  virtual void tone_off() = 0;
  virtual void note(const char* /*text*/) {}
  virtual uint64_t now_ms() = 0;
  virtual void wait_ms(uint32_t ms) = 0;

  // A second screen beside the main one, which a front end draws between commands;
  // backends with room for it show or save it. The frame stays valid until the next call.
  virtual void present_view(const Framebuffer& /*view*/) {}

  // The frame around the screen asks for these; backends without one ignore them.
  // The wavelet view beside the screen, shown or not.
  virtual void set_view_shown(bool /*shown*/) {}
  virtual bool view_shown() { return false; }
  // The frame's text in the strip under the screen, above the note; lines end
  // at '\n', and the strip grows to hold them. Empty: the strip holds only the note.
  virtual void strip_text(const std::string& /*text*/) {}

  virtual void key_taken(uint16_t /*key*/) {}
  // A script step that stands for the next `keys` keys the program takes (a lab
  // command), for a backend that records what was typed as a script.
  virtual void script_step_typed(const std::string& /*step*/, std::size_t /*keys*/) {}
  // The program took a key the frame typed (a link's, a lesson's) without waiting:
  // a backend that must give its host a turn now and then (the page) may yield here.
  virtual void fed_key_taken() {}
  virtual void text_drawn(int16_t /*x*/, int16_t /*y*/, bool /*stroked*/, const char* /*text*/) {}
  virtual void viewport_cleared() {}
  // A screen rectangle saved into an image buffer, and an image put back, in screen
  // coordinates: the texts a saved rectangle holds move with it.
  virtual void image_saved(const void* /*image*/, const ClipRect& /*from*/) {}
  virtual void image_put(const void* /*image*/, const ClipRect& /*to*/) {}
  // Called by machine_exit before the process ends; flush what must survive.
  // Returns the status the process ends with: the program's, unless the
  // backend lost output it was asked to keep.
  virtual int program_exiting(int status) { return status; }
};

// Installs the backend the machine talks to (not owned) and resets the machine:
// graphics closed, key queue empty, styles at their defaults.
void machine_install(Backend* backend, int16_t adapter);
// Appends a key word to the machine's key queue; backends call it from pump_input.
// A script's keys go through here, as the program asks for them, and are never lost.
void machine_push_key(uint16_t key);
// A key typed in real time. The keyboard buffer holds 15 keys, as the old keyboard's
// did: a key beyond them is dropped without a sound, so a held key leaves no backlog.
void machine_type_key(uint16_t key);
// A key the user pressed (`repeat`: held down): the frame's when the frame takes
// it, else typed as machine_type_key types it. Backends with a frame call this.
void machine_press_key(uint16_t key, bool repeat);
// A click or a touch on the view beside the screen, at its pixel (x, y) of a view
// `width` by `height`: the frame's to act on (it sets angles from the map).
void machine_click_view(int x, int y, int width, int height);
