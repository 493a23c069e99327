// The headless backend: a script of keys and screen shots, a virtual clock and
// an event log.
#include "platform/headless/headless_backend.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/png_file.h"

namespace {

// A text in the log's quotes, with " and \ escaped. Taken a run at a time: a
// note or text is logged for nearly every key.
std::string quoted(const char* text) {
  std::string line;
  line.reserve(std::strlen(text) + 2);
  line += '"';
  for (const char* p = text; *p;) {
    // With no quote or backslash left, strcspn counts up to the terminator, so the last run is
    // copied whole and the loop ends. The text a"b is logged as "a\"b".
    const std::size_t plain = std::strcspn(p, "\"\\");
    line.append(p, plain);
    p += plain;
    if (*p) {
      line += '\\';
      line += *p++;
    }
  }
  line += '"';
  return line;
}

struct ScriptEntry {
  // Unused when the entry is a shot, which is queued with 0 here.
  uint16_t key;
  // A shot instead of a key when either is set: save the screen and the view there.
  std::string shot, view_shot;
  bool is_shot() const { return !shot.empty() || !view_shot.empty(); }
};

// The script is a single queue of keys and shots, taken from the front by pump_input as the
// program asks for keys. What happens on the way goes through event, in the order it happens.
class Headless final : public Backend {
 public:
  std::deque<ScriptEntry> script;
  std::function<void()> on_empty;
  bool fail_open = false;
  std::string log;
  bool keep_log = true;
  bool brief_texts = false;
  std::FILE* sink = nullptr;
  std::function<void(const std::string&)> on_shot_failure;
  std::function<int(int)> on_exit;
  // Milliseconds, moved on by wait_ms alone. A run therefore logs the same times however fast the
  // host is, and a delay costs no real time.
  uint64_t clock = 0;
  bool tone = false;
  uint16_t tone_hz = 0;
  uint64_t tone_start = 0;
  // event takes a std::string, so keeping the word as one spares building it anew for every text
  // drawn in brief mode.
  const std::string text_word = "text";
  std::vector<uint8_t> view;
  int view_width = 0, view_height = 0;
  bool view_is_shown = false;

  void event(const std::string& line) {
    // The kept log and the sink are independent: with keep_log off, a sink still receives every
    // line.
    if (keep_log) {
      log += line;
      log += '\n';
    }
    if (sink) std::fprintf(sink, "%s\n", line.c_str());
  }

  bool open_screen(int, int, std::string& error) override {
    if (fail_open) error = "Graphics hardware not detected";
    return !fail_open;
  }
  void close_screen() override {}
  void present(const Framebuffer&) override {}
  void present_view(const Framebuffer& frame) override {
    // Copied, because the frame is valid only until the next present_view, while a shot of the
    // view may be saved much later.
    view.assign(frame.pixels, frame.pixels + static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    view_width = frame.width;
    view_height = frame.height;
  }

  // The frame's view key acts here as in the window; the log says so.
  void set_view_shown(bool shown) override {
    view_is_shown = shown;
    event(shown ? "view shown" : "view hidden");
  }
  bool view_shown() override { return view_is_shown; }

  // One key at a time, so that a shot between two keys sees the screen as the
  // first key left it.
  void pump_input(bool wait) override {
    for (;;) {
      // With key A, a shot and key B queued, the first call pushes A and returns. The next call
      // comes when the program is ready for another key, so it saves the shot with A's effects
      // drawn and then pushes B.
      while (!script.empty() && script.front().is_shot()) {
        save_shot(script.front());
        script.pop_front();
      }
      if (!script.empty()) {
        machine_push_key(script.front().key);
        script.pop_front();
        return;
      }
      // A poll ends here without calling on_empty, so only a program that really waits for a key
      // can end the script.
      if (!wait) return;
      if (on_empty) on_empty();
      // The handler may have queued keys or shots, which the next turn of the loop takes. If it
      // queued only shots, they are saved and the handler is asked again.
      if (script.empty()) {
        event("end-of-script");
        // Does not return, so the loop cannot go round with an empty script.
        machine_exit(3);
      }
    }
  }

  void save_shot(const ScriptEntry& entry) {
    // The screen and the view are saved independently: a failure of one is reported with its own
    // path and does not keep the other from being tried.
    if (!entry.shot.empty() && !headless_save_png(entry.shot) && on_shot_failure) on_shot_failure(entry.shot);
    if (!entry.view_shot.empty() && !headless_save_view_png(entry.view_shot) && on_shot_failure)
      on_shot_failure(entry.view_shot);
  }

  void tone_on(uint16_t hz) override {
    // Ends a tone that still sounds, so that it gets its own beep line before its pitch and start
    // are overwritten.
    tone_off();
    tone = true;
    tone_hz = hz;
    tone_start = clock;
  }
  void tone_off() override {
    if (!tone) return;
    tone = false;
    // The pitch, then the length in virtual milliseconds: a tone of 440 started at clock 100 and
    // stopped at 150 logs "beep 440 50".
    event("beep " + std::to_string(tone_hz) + " " + std::to_string(clock - tone_start));
  }
  uint64_t now_ms() override { return clock; }
  void wait_ms(uint32_t ms) override {
    clock += ms;
    // A wait during a tone gets no line of its own, since it already shows as part of the beep's
    // length.
    if (!tone) event("delay " + std::to_string(ms));
  }

  void key_taken(uint16_t key) override { event("key " + key_name(key)); }
  void note(const char* text) override { event("note " + quoted(text)); }
  void text_drawn(int16_t x, int16_t y, bool stroked, const char* text) override {
    if (brief_texts)
      event(text_word);
    else
      event("text " + std::to_string(x) + " " + std::to_string(y) + (stroked ? " stroked " : " bitmap ") + quoted(text));
  }
  void viewport_cleared() override { event("clear"); }
  int program_exiting(int status) override {
    event("exit " + std::to_string(status));
    if (sink) std::fflush(sink);
    // The handler runs after the exit line is logged and flushed, and what it returns replaces the
    // program's status.
    return on_exit ? on_exit(status) : status;
  }
};

Headless& headless() {
  static Headless h;
  return h;
}

}  // namespace

void headless_install(int16_t adapter) {
  Headless& h = headless();
  h.script.clear();
  h.on_empty = nullptr;
  h.fail_open = false;
  h.log.clear();
  h.keep_log = true;
  h.brief_texts = false;
  h.sink = nullptr;
  h.on_shot_failure = nullptr;
  h.on_exit = nullptr;
  h.clock = 0;
  // Cleared directly instead of through tone_off, which would put a beep line into the fresh log.
  // The old pitch and start may stay, as they are read only while a tone is on.
  h.tone = false;
  h.view.clear();
  h.view_width = h.view_height = 0;
  h.view_is_shown = false;
  machine_install(&h, adapter);
}

void headless_queue_key(uint16_t key) { headless().script.push_back({key, {}, {}}); }

void headless_queue_text(const std::string& text) {
  for (char c : text)
    if (auto key = key_for_char(c)) headless_queue_key(*key);
}

void headless_queue_shot(const std::string& png_path, const std::string& view_png_path) {
  headless().script.push_back({0, png_path, view_png_path});
}

std::size_t headless_queued() { return headless().script.size(); }

void headless_on_queue_empty(std::function<void()> handler) { headless().on_empty = std::move(handler); }

void headless_fail_initgraph(bool fail) { headless().fail_open = fail; }

// The flag belongs to the machine, because image_alloc reads it there.
void headless_fail_image_alloc(bool fail) { machine().fail_image_alloc = fail; }

void headless_set_log_sink(std::FILE* sink) { headless().sink = sink; }

void headless_keep_log(bool keep) {
  headless().keep_log = keep;
  if (!keep) headless().log.clear();
}

void headless_brief_texts(bool brief) { headless().brief_texts = brief; }

void headless_on_shot_failure(std::function<void(const std::string&)> handler) {
  headless().on_shot_failure = std::move(handler);
}

void headless_on_exit(std::function<int(int)> handler) { headless().on_exit = std::move(handler); }

const std::string& headless_log() { return headless().log; }

void headless_clear_log() { headless().log.clear(); }

void headless_log_event(const std::string& line) { headless().event(line); }

void headless_log_text(const std::string& word, const std::string& text) {
  headless().event(word + " " + quoted(text.c_str()));
}

uint64_t headless_clock_ms() { return headless().clock; }

int headless_screen_width() { return machine().width; }

int headless_screen_height() { return machine().height; }

uint8_t headless_pixel(int x, int y) {
  const Machine& m = machine();
  if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
  return m.pixels[static_cast<std::size_t>(y) * m.width + x];
}

bool headless_save_png(const std::string& path, ScreenInk ink) {
  const Machine& m = machine();
  // With a width of 0 there is no picture: the result is false and no file is written.
  return m.width > 0 && write_screen_png(path, m.pixels.data(), m.width, m.height, 1, ink);
}

bool headless_save_view_png(const std::string& path, ScreenInk ink) {
  const Headless& h = headless();
  return h.view_width > 0 && write_screen_png(path, h.view.data(), h.view_width, h.view_height, 1, ink);
}
