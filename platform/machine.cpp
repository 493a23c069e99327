// Adapter detection, opening and closing graphics, and the end of the program.
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/graphics.h"

namespace {

// Each adapter has one usable mode here: initgraph refuses a mode other than highest_mode, so
// width and height are the one screen size the adapter opens with.
struct AdapterScreen {
  int16_t adapter, highest_mode;
  int width, height;
};

// The adapters the machine emulates, each in its highest graphics mode.
constexpr AdapterScreen adapter_screens[] = {
    {adapter_cga, 4, 640, 200},
    {adapter_ega_mono, 3, 640, 350},
    {adapter_hercules, 0, 720, 348},
    {adapter_vga, 2, 640, 480},
};

enum : int16_t {
  error_no_screen = -2,
  error_not_emulated = -4,
  error_bad_mode = -10,
};

// Null for an adapter outside the table; detectgraph then reports mode 0, and initgraph refuses
// it.
const AdapterScreen* find_screen(int16_t adapter) {
  for (const AdapterScreen& s : adapter_screens)
    if (s.adapter == adapter) return &s;
  return nullptr;
}

// The viewport and clip come from m.width and m.height, so those must be set first. Rectangle
// edges are inclusive: a 640 by 480 screen gives right 639 and bottom 479.
void reset_drawing_state(Machine& m) {
  m.origin_x = m.origin_y = 0;
  m.viewport = m.clip = {0, 0, m.width - 1, m.height - 1};
  m.fill_colour = drawing_colour;
  m.stroked = false;
  m.text_size = 1;
  m.mult_x = m.div_x = m.mult_y = m.div_y = 1;
  m.justify_h = justify_left;
  m.justify_v = justify_top;
}

}  // namespace

Machine& machine() {
  static Machine m;
  return m;
}

// Replaces the whole record, so hooks, watches and queued keys must be set up after this call.
// References already taken from machine() stay good, since the same object is assigned to.
void machine_install(Backend* backend, int16_t adapter) {
  Machine& m = machine();
  m = Machine{};
  m.backend = backend;
  m.adapter = adapter;
}

void machine_watch_texts(ScreenTextWatch watch) { machine().text_watches.push_back(std::move(watch)); }

void machine_watch_target_texts(ScreenTextWatch watch) { machine().target_text_watches.push_back(std::move(watch)); }

void machine_text_drawn(const ClipRect& box, const char* text) {
  for (const ScreenTextWatch& w : machine().text_watches)
    if (w.drawn) w.drawn(box, text);
}

void machine_area_cleared(const ClipRect& area) {
  for (const ScreenTextWatch& w : machine().text_watches)
    if (w.cleared) w.cleared(area);
}

void machine_image_saved(const void* image, const ClipRect& from) {
  for (const ScreenTextWatch& w : machine().text_watches)
    if (w.saved) w.saved(image, from);
}

void machine_image_put(const void* image, const ClipRect& to) {
  for (const ScreenTextWatch& w : machine().text_watches)
    if (w.put) w.put(image, to);
}

void machine_noted(const char* text) {
  for (const ScreenTextWatch& w : machine().text_watches)
    if (w.noted) w.noted(text);
}

void machine_before_getch(std::function<void()> hook) { machine().getch_hook = std::move(hook); }

void machine_present() {
  Machine& m = machine();
  m.backend->present({m.pixels.data(), m.width, m.height});
}

void machine_present_view(const Framebuffer& view) {
  Machine& m = machine();
  if (m.backend) m.backend->present_view(view);
}

void machine_want_idle_hook() { machine().idle_hook_wanted = true; }

// The mark is set to a count keys_taken has not reached, so a new hook runs at the next empty poll
// even when no key was taken since the old hook ran.
void machine_on_idle(std::function<void()> hook) {
  Machine& m = machine();
  m.idle_hook = std::move(hook);
  m.keys_taken_at_idle = ~uint64_t{0};
}

void machine_push_key(uint16_t key) { machine().keys.push_back(key); }

void machine_type_key(uint16_t key) {
  Machine& m = machine();
  // A key typed while others wait must not overtake them, so typed_behind is checked too, even
  // once the frame has finished. Each queue has its own limit: with 15 keys in the chosen one, the
  // next is dropped.
  if (!m.fed.empty() || m.frame_typing || !m.typed_behind.empty()) {
    if (m.typed_behind.size() < keyboard_buffer_keys) m.typed_behind.push_back(key);
  } else if (m.keys.size() < keyboard_buffer_keys) {
    m.keys.push_back(key);
  }
}

void machine_press_key(uint16_t key, bool repeat) {
  Machine& m = machine();
  if (m.frame_key_hook && m.frame_key_hook(key, repeat)) return;
  machine_type_key(key);
}

void machine_on_frame_key(std::function<bool(uint16_t, bool)> hook) { machine().frame_key_hook = std::move(hook); }

void machine_on_view_click(std::function<void(int, int, int, int)> hook) { machine().view_click_hook = std::move(hook); }

void machine_click_view(int x, int y, int width, int height) {
  if (machine().view_click_hook) machine().view_click_hook(x, y, width, height);
}

void machine_feed_key(uint16_t key) { machine().fed.push_back(key); }

// A new feeder is not asked for keys until machine_frame_typing is called after this.
void machine_on_feed(std::function<bool()> feeder) {
  Machine& m = machine();
  m.feeder = std::move(feeder);
  m.frame_typing = false;
}

void machine_frame_typing() { machine().frame_typing = true; }

bool machine_take_fed_key() {
  Machine& m = machine();
  // The feeder may run a lab command, which feeds many keys, or none at all.
  while (m.fed.empty() && m.frame_typing && m.feeder) m.frame_typing = m.feeder();
  // Typed keys move up only once the frame has nothing more, one a call. The key goes into m.keys,
  // where the caller still has to take it.
  if (m.fed.empty() && !m.frame_typing && !m.typed_behind.empty()) {
    m.keys.push_back(m.typed_behind.front());
    m.typed_behind.pop_front();
    return true;
  }
  if (m.fed.empty()) return false;
  m.keys.push_back(m.fed.front());
  m.fed.pop_front();
  // Told for the frame's own keys only, not for those typed behind them.
  if (m.backend) m.backend->fed_key_taken();
  return true;
}

// bioskey copies keys_taken into the mark when it polls an empty queue. After a poll at 12 keys
// both are 12; taking the next makes 13 against 12, so this is false until another empty poll.
bool machine_between_commands() {
  const Machine& m = machine();
  return m.keys.empty() && m.keys_taken_at_poll == m.keys_taken;
}

void detectgraph(int16_t* driver, int16_t* mode) {
  const Machine& m = machine();
  const AdapterScreen* s = find_screen(m.adapter);
  *driver = m.adapter;
  *mode = s ? s->highest_mode : 0;
}

void initgraph(int16_t* driver, int16_t* mode, const char* /*path*/) {
  Machine& m = machine();
  // Detection writes through the caller's pointers, so the caller sees the adapter and mode
  // chosen, and the checks below then run on them.
  if (*driver == adapter_detect) detectgraph(driver, mode);
  const AdapterScreen* s = find_screen(*driver);
  if (!s || *driver != m.adapter) {
    m.result = error_not_emulated;
    return;
  }
  if (*mode != s->highest_mode) {
    m.result = error_bad_mode;
    return;
  }
  // The backend gets this string to fill in; clearing it keeps the reason of an earlier failure
  // out of grapherrormsg.
  m.error_text.clear();
  if (!m.backend || !m.backend->open_screen(s->width, s->height, m.error_text)) {
    m.result = error_no_screen;
    return;
  }
  // Only reached when the backend has opened its screen: a refused call leaves the size, pixels
  // and drawing state as they were.
  m.width = s->width;
  m.height = s->height;
  m.pixels.assign(static_cast<std::size_t>(m.width) * m.height, 0);
  reset_drawing_state(m);
  m.open = true;
  m.result = graphics_ok;
}

// Reading the result clears it: after a failed initgraph the first call gives the error and a
// second gives graphics_ok, so a caller must keep the value.
int16_t graphresult() {
  Machine& m = machine();
  int16_t r = m.result;
  m.result = graphics_ok;
  return r;
}

const char* grapherrormsg(int16_t code) {
  switch (code) {
    case graphics_ok: return "No error";
    case error_no_screen: {
      const std::string& why = machine().error_text;
      // Points into the machine's own string, so the text is good only until error_text next
      // changes, as at the next initgraph that gets as far as opening.
      return why.empty() ? "Graphics hardware not detected" : why.c_str();
    }
    case error_not_emulated: return "Graphics adapter not supported by this machine";
    case error_bad_mode: return "Graphics mode not available on this adapter";
    default: return "Graphics error";
  }
}

// Follows the framebuffer being drawn into: 479 for a 480-row screen, the target's last row inside
// a DrawingInto, and -1 before any screen was opened.
int16_t getmaxy() { return static_cast<int16_t>(machine().height - 1); }

void closegraph() {
  Machine& m = machine();
  if (m.open && m.backend) m.backend->close_screen();
  m.open = false;
}

// The backend sees the status last and may replace it. std::exit does not unwind the stack, so
// destructors of the callers' locals do not run.
void machine_exit(int status) {
  Machine& m = machine();
  std::fflush(stdout);
  if (m.backend) status = m.backend->program_exiting(status);
  std::exit(status);
}
