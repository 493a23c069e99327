#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/screen_fit.h"
#include "platform/web/web_keys.h"

// The page's half of each call is in page.js, reached as Module.page.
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
EM_JS(int, page_view_shown, (), { return Module.page.viewShown() ? 1 : 0; });
EM_JS(int, page_take_key, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(void, page_wait_for_key, (), { await Module.page.keyArrived(); });
EM_JS(void, page_tone_on, (int hz), { Module.page.toneOn(hz); });
EM_JS(void, page_tone_off, (), { Module.page.toneOff(); });
EM_JS(void, page_note, (const char* text), { Module.page.note(UTF8ToString(text)); });
EM_JS(void, page_ended, (int status), { Module.page.ended(status); });
EM_JS(void, page_script_error, (int line, int column, const char* message), {
  Module.page.scriptError(line, column, UTF8ToString(message));
});

namespace {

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
    // Little-endian RGBA: white, or black with full alpha.
    for (std::size_t i = from; i < to; ++i) rgba_[i] = shown_[i] ? 0xFFFFFFFFu : 0xFF000000u;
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
  std::deque<uint16_t> queued;
  std::string typed;  // the keys the program took, as a key script
  bool view_awaited = false;
  std::function<bool()> view_now_shown = [] { return true; };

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

  void pump_input(bool wait) override {
    if (!queued.empty()) {
      machine_push_key(queued.front());
      queued.pop_front();
      return;
    }
    int key = page_take_key();
    if (key < 0 && wait) {
      page_wait_for_key();
      key = page_take_key();
    }
    for (; key >= 0; key = page_take_key()) machine_type_key(static_cast<uint16_t>(key));
  }

  void tone_on(uint16_t hz) override { page_tone_on(hz); }
  void tone_off() override { page_tone_off(); }
  void note(const char* text) override { page_note(text); }
  uint64_t now_ms() override { return static_cast<uint64_t>(emscripten_get_now()); }
  // Keys typed during a pause wait in the page's queue, as in the keyboard buffer.
  void wait_ms(uint32_t ms) override { emscripten_sleep(ms); }

  void key_taken(uint16_t key) override { typed += key_name(key); }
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

void web_install(int16_t adapter) { machine_install(&backend(), adapter); }

void web_queue_key(uint16_t key) { backend().queued.push_back(key); }

bool web_view_shown() { return page_view_shown() != 0; }

void web_on_view_shown(std::function<bool()> now_shown) { backend().view_now_shown = std::move(now_shown); }

void web_report_script_error(int line, int column, const std::string& message) {
  page_script_error(line, column, message.c_str());
}

// What page.js asks of the machine. The page calls these while the program is
// paused in a wait, so they take their text from one buffer the page writes,
// rather than from strings it would have to allocate.
namespace {
char page_text[2][64];
}

extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_text(int which) { return page_text[which & 1]; }

// A key event (its key in web_text(0), its code in web_text(1)) as a key word, -1
// for none; bit 16 set when the browser keeps its own action for the key; 1 << 17
// alone for the page's own key, the wavelet view's.
EMSCRIPTEN_KEEPALIVE int web_key(int ctrl, int alt) {
  const char* key = page_text[0];
  if (web_key_toggles_view(key, ctrl != 0, alt != 0)) return 1 << 17;
  const std::optional<uint16_t> word = web_key_word(key, page_text[1], ctrl != 0, alt != 0);
  if (!word) return -1;
  return *word | (web_key_kept_by_browser(key, ctrl != 0) ? 0x10000 : 0);
}

// The key of a script name without braces ("F1", "PgDn") or of one character
// (in web_text(0)), -1 for none.
EMSCRIPTEN_KEEPALIVE int web_named_key() {
  const std::string_view n(page_text[0]);
  const std::optional<uint16_t> word = n.size() == 1 ? key_for_char(n[0]) : key_from_name(n);
  return word ? *word : -1;
}

// Whole multiples of the framebuffer keep every column equally wide, as in the
// window; but on a phone the next lower multiple can leave nearly half the space
// empty. There the page takes the whole space and nearest-neighbour scaling
// keeps the pixels sharp, if not all equally wide.
EMSCRIPTEN_KEEPALIVE int web_fit_width(int out_width, int out_height, int frame_width) {
  const int whole = fit_screen(out_width, out_height, frame_width).w;
  const int most = out_width * 3 <= out_height * 4 ? out_width : out_height * 4 / 3;
  return whole * 4 >= most * 3 ? whole : most;
}

// The page shows the wavelet view: 1 when the view it has is current (presented
// now if need be), 0 when the next one comes at the command's end.
EMSCRIPTEN_KEEPALIVE int web_show_view() {
  WebBackend& b = backend();
  if (b.view_now_shown()) return 1;
  b.view_awaited = true;
  return 0;
}

EMSCRIPTEN_KEEPALIVE const char* web_typed_keys() { return backend().typed.c_str(); }

}
