#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/grey_levels.h"
#include "platform/machine.h"
#include "platform/note_clock.h"
#include "platform/keys.h"
#include "platform/web/web_keys.h"

// The page's half of each call is in page.js, reached as Module.page.
EM_JS(void, page_open_frame, (const char* rules, const char* calls), {
  Module.page.openFrame(JSON.parse(UTF8ToString(rules)), JSON.parse(UTF8ToString(calls)));
});
EM_JS(void, page_open_screen, (int width, int height), { Module.page.openScreen(width, height); });
// The frames come as canvas pixels (RGBA), ready for putImageData: the rows from
// `first` on, `rows` of them, of a frame of width x height.
EM_JS(void, page_present, (const uint32_t* rgba, int width, int height, int first, int rows), {
  Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, rgba + first * width * 4, rows * width * 4),
                      width, height, first, rows);
});
EM_JS(void, page_present_view, (const uint32_t* rgba, int width, int height, int first, int rows), {
  Module.page.presentView(new Uint8ClampedArray(HEAPU8.buffer, rgba + first * width * 4, rows * width * 4),
                          width, height, first, rows);
});
// `awaited`: the view shown is not current; the next one presented is.
EM_JS(void, page_show_view, (int shown, int awaited), { Module.page.showView(shown !== 0, awaited !== 0); });
EM_ASYNC_JS(void, page_wait_for_key, (), { await Module.page.keyArrived(); });
EM_JS(void, page_key_came, (), { Module.page.keyCame(); });
EM_JS(void, page_tone_on, (int hz), { Module.page.toneOn(hz); });
EM_JS(void, page_tone_off, (), { Module.page.toneOff(); });
EM_JS(void, page_note, (const char* text), { Module.page.note(UTF8ToString(text)); });
EM_JS(void, page_end_note_in, (int ms), { Module.page.endNoteIn(ms); });
EM_JS(void, page_strip, (const char* text), { Module.page.strip(UTF8ToString(text)); });
EM_JS(void, page_ended, (int status), { Module.page.ended(status); });
EM_JS(void, page_script_error, (int line, int column, const char* message), {
  Module.page.scriptError(line, column, UTF8ToString(message));
});

namespace {

std::string page_calls_json();

// A framebuffer as the canvas takes it, converted only where it changed: the
// machine presents before every wait, mostly the same picture, and a command
// mostly redraws a part of the screen.
class CanvasFrame {
 public:
  // The rows from `first` on, `count` of them, that differ from the last frame
  // converted (all of them when its size changed); converts them.
  struct Rows {
    int first = 0, count = 0;
  };
  Rows convert(const Framebuffer& frame) {
    const std::size_t width = static_cast<std::size_t>(frame.width);
    const std::size_t count = width * static_cast<std::size_t>(frame.height);
    Rows changed{0, frame.height};
    if (frame.width == width_ && frame.height == height_) {
      auto row_same = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * width;
        return std::equal(frame.pixels + at, frame.pixels + at + width, shown_.begin() + static_cast<std::ptrdiff_t>(at));
      };
      int first = 0, end = frame.height;
      while (first < end && row_same(first)) ++first;
      while (end > first && row_same(end - 1)) --end;
      changed = {first, end - first};
    } else {
      width_ = frame.width;
      height_ = frame.height;
      shown_.resize(count);
      rgba_.resize(count);
    }
    const std::size_t from = static_cast<std::size_t>(changed.first) * width;
    const std::size_t to = from + static_cast<std::size_t>(changed.count) * width;
    std::copy(frame.pixels + from, frame.pixels + to, shown_.begin() + static_cast<std::ptrdiff_t>(from));
    for (std::size_t i = from; i < to; ++i) rgba_[i] = opaque_grey_of(shown_[i]);
    return changed;
  }
  const uint32_t* rgba() const { return rgba_.data(); }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> shown_;
  std::vector<uint32_t> rgba_;
};

class WebBackend final : public Backend {
 public:
  std::string typed;  // the keys the program took, as a key script
  std::size_t keys_of_step = 0;  // keys still to come that a recorded step stands for
  bool view_shown_now = false;
  bool view_awaited = false;
  std::function<bool()> view_now_shown = [] { return true; };
  NoteClock note_clock;
  std::string (*picture_name)(int) = nullptr;

  bool open_screen(int width, int height, std::string&) override {
    // The page clears both canvases: every row is painted again.
    screen_ = CanvasFrame{};
    view_ = CanvasFrame{};
    page_open_screen(width, height);
    return true;
  }
  void close_screen() override {}
  void present(const Framebuffer& frame) override {
    const CanvasFrame::Rows rows = screen_.convert(frame);
    if (rows.count > 0) page_present(screen_.rgba(), frame.width, frame.height, rows.first, rows.count);
  }
  void present_view(const Framebuffer& view) override {
    CanvasFrame::Rows rows = view_.convert(view);
    // A view the page waits for comes even when it is as it was.
    if (view_awaited && rows.count == 0) rows.count = 1;
    if (rows.count > 0) page_present_view(view_.rgba(), view.width, view.height, rows.first, rows.count);
    view_awaited = false;
  }

  void set_view_shown(bool shown) override {
    view_shown_now = shown;
    // Shown again, the view is current at once, or at the running command's end.
    view_awaited = shown && !view_now_shown();
    page_show_view(shown, view_awaited);
  }
  bool view_shown() override { return view_shown_now; }
  void strip_text(const std::string& text) override { page_strip(text.c_str()); }

  // The page's keys go into the keyboard buffer as they arrive (web_key_down);
  // waiting, the program sleeps until the next one.
  void pump_input(bool wait) override {
    if (wait && machine().keys.empty()) page_wait_for_key();
  }

  // A key pressed on the page: the frame's, or typed; a shown note's time runs.
  void press(uint16_t key, bool repeat) {
    note_clock.key_pressed();
    const int64_t due = note_clock.due_in_ms(now_ms());
    if (due >= 0) page_end_note_in(static_cast<int>(due));
    machine_press_key(key, repeat);
    page_key_came();
  }

  void tone_on(uint16_t hz) override { page_tone_on(hz); }
  void tone_off() override { page_tone_off(); }
  void note(const char* text) override {
    page_note(text);
    note_clock.shown(now_ms());
  }
  uint64_t now_ms() override { return static_cast<uint64_t>(emscripten_get_now()); }
  // Keys typed during a pause wait in the page's queue, as in the keyboard buffer.
  void wait_ms(uint32_t ms) override { emscripten_sleep(ms); }

  // A link of many keys runs without the program ever waiting; the page gets a
  // turn (clicks, painting) every few milliseconds meanwhile, and keys typed then
  // still come after the link's.
  void fed_key_taken() override {
    const uint64_t now = now_ms();
    if (now - last_turn_ms < turn_every_ms) return;
    machine_present();
    emscripten_sleep(0);
    last_turn_ms = now_ms();
  }
  static constexpr uint64_t turn_every_ms = 8;
  uint64_t last_turn_ms = 0;

  // A lab command's keys stay out of the record: the command stands for them,
  // and replayed it writes its files again, which its keys alone would not.
  void key_taken(uint16_t key) override {
    if (keys_of_step > 0) {
      --keys_of_step;
      return;
    }
    typed += key_name(key);
  }
  void script_step_typed(const std::string& step, std::size_t keys) override {
    typed += step;
    keys_of_step += keys;
  }
  int program_exiting(int status) override {
    page_ended(status);
    return status;
  }

 private:
  CanvasFrame screen_, view_;
};

WebBackend& backend() {
  static WebBackend b;
  return b;
}

}  // namespace

void web_install(int16_t adapter, const FrameSetup& setup, const std::string& rules_json) {
  machine_install(&backend(), adapter);
  backend().note_clock = NoteClock(setup.note_least_ms);
  backend().picture_name = setup.picture_name;
  page_open_frame(rules_json.c_str(), page_calls_json().c_str());
}

void web_on_view_shown(std::function<bool()> now_shown) { backend().view_now_shown = std::move(now_shown); }

bool web_view_shown() { return backend().view_shown_now; }

void web_report_script_error(int line, int column, const std::string& message) {
  page_script_error(line, column, message.c_str());
}

// What page.js asks of the machine. The page calls these while the program is
// paused in a wait, so they take their text from one buffer the page writes,
// rather than from strings it would have to allocate.
namespace {

constexpr int text_bytes = 64;
char page_text[2][text_bytes];

// The bits of web_key_down's argument and its answers.
constexpr int mod_ctrl = 1, mod_alt = 2, mod_repeat = 4;
constexpr int key_nobodys = 0, key_used = 1, key_shared = 2;

// How the page calls: the bits and the text buffer's size, for the page.
std::string page_calls_json() {
  const auto n = [](int v) { return std::to_string(v); };
  return "{\"textBytes\":" + n(text_bytes) + ",\"ctrl\":" + n(mod_ctrl) + ",\"alt\":" + n(mod_alt) +
         ",\"repeat\":" + n(mod_repeat) + ",\"nobodys\":" + n(key_nobodys) + ",\"used\":" + n(key_used) +
         ",\"shared\":" + n(key_shared) + "}";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_text(int which) { return page_text[which & 1]; }

// A key event as it arrives, its key in web_text(0) and its code in web_text(1),
// with Ctrl, Alt and a held key as bits of `mods`. Typed (or taken by the frame)
// at once. Answers whether the key was nobody's (the browser acts on it), used,
// or used with the browser keeping its own action too (reload, full screen).
EMSCRIPTEN_KEEPALIVE int web_key_down(int mods) {
  const char* key = page_text[0];
  const bool ctrl = mods & mod_ctrl, alt = mods & mod_alt, repeat = mods & mod_repeat;
  const std::optional<uint16_t> word = web_key_word(key, page_text[1], ctrl, alt);
  if (!word) return key_nobodys;
  backend().press(*word, repeat);
  return web_key_kept_by_browser(key, ctrl) ? key_shared : key_used;
}

// A key by its script name without braces ("F1", "PgDn") or one character (in
// web_text(0)), pressed through a button of the page; nobody's when there is no such key.
EMSCRIPTEN_KEEPALIVE int web_press_named() {
  const std::string_view n(page_text[0]);
  const std::optional<uint16_t> word = n.size() == 1 ? key_for_char(n[0]) : key_from_name(n);
  if (!word) return key_nobodys;
  backend().press(*word, false);
  return key_used;
}

EMSCRIPTEN_KEEPALIVE const char* web_typed_keys() { return backend().typed.c_str(); }

// A note the page showed itself (an upload refused): its time runs as the program's do.
EMSCRIPTEN_KEEPALIVE void web_note_shown() { backend().note_clock.shown(backend().now_ms()); }

// The name of the n-th picture the page saves.
EMSCRIPTEN_KEEPALIVE const char* web_picture_name(int n) {
  static std::string name;
  name = backend().picture_name(n);
  return name.c_str();
}

}
