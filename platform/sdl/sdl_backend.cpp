#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/note_clock.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/screen_shot.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_tone.h"
#include "platform/sdl/sdl_window.h"

namespace {

// How long a note stays in the window's title.
constexpr uint64_t title_note_ms = 4000;

class SdlBackend final : public Backend {
 public:
  bool open_screen(int width, int height, std::string& error) override {
    if (!window_.open(width, height, setup_, options_.notes, error)) return false;
    window_.set_fill(options_.fill);
    return true;
  }

  // The window stays for graphics opened again; it goes as the program ends.
  void close_screen() override {
    tone_.stop();
    tone_.release();
    window_.close();
  }

  void present(const Framebuffer& frame) override {
    frame_ = frame;
    window_.show(frame);
  }

  void present_view(const Framebuffer& view) override { window_.show_view(view); }

  void pump_input(bool wait) override {
    if (!window_.is_open()) return;
    expire_title_note();
    SDL_Event event;
    if (wait) {
      // Blocks until something happens; with the sound device open, only until
      // it is time to give the device back, and with a note in the title, only
      // until it is time to take it away.
      const bool linger = tone_.holding_device() && !tone_.sounding();
      // The earliest of the device's return and the ends of the two notes.
      int timeout = linger ? static_cast<int>(setup_.audio_linger_ms) : -1;
      bool for_device = linger;
      for (const int due : {title_note_due_in_ms(), note_due_in_ms()}) {
        if (due >= 0 && (timeout < 0 || due < timeout)) {
          timeout = due;
          for_device = false;
        }
      }
      const int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
      if (!got) {
        if (for_device) tone_.release();
        expire_title_note();
        end_note_when_due();
        return;
      }
      handle(event);
    }
    while (SDL_PollEvent(&event)) handle(event);
    end_note_when_due();
  }

  void tone_on(uint16_t hz) override { tone_.start(hz); }
  void tone_off() override { tone_.stop(); }

  void note(const char* text) override {
    if (!options_.notes) return;
    window_.show_note(text);
    note_clock_.shown(now_ms());
  }

  void set_view_shown(bool shown) override { window_.set_view_shown(shown); }
  bool view_shown() override { return window_.view_shown(); }
  void strip_text(const std::string& text) override { window_.show_strip_text(text); }

  uint64_t now_ms() override {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }

  // Keys typed during a pause are kept for later, up to what the keyboard buffer holds.
  void wait_ms(uint32_t ms) override {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    const uint64_t end = now_ms() + ms;
    tone_.pause_begins(std::chrono::milliseconds(ms));
    for (uint64_t now = now_ms(); now < end; now = now_ms()) {
      if (!window_.is_open()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(end - now));
        break;
      }
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(end - now))) handle(event);
      end_note_when_due();
    }
    tone_.pause_ended(std::max(std::chrono::steady_clock::now() - due, std::chrono::steady_clock::duration::zero()));
    if (!window_.is_open()) return;
    expire_title_note();
  }

  int program_exiting(int status) override {
    shut_down();
    return status;
  }

  void set_options(const WindowOptions& options, const FrameSetup& setup) {
    options_ = options;
    setup_ = setup;
    note_clock_ = NoteClock(setup.note_least_ms);
  }

 private:
  WindowOptions options_;
  FrameSetup setup_;
  NoteClock note_clock_;
  SdlWindow window_;
  SdlTone tone_;
  Framebuffer frame_{nullptr, 0, 0};
  bool drop_text_ = false;
  uint64_t title_note_until_ = 0;  // when the title's note goes; 0 without one

  int note_due_in_ms() { return static_cast<int>(note_clock_.due_in_ms(now_ms())); }

  void end_note_when_due() {
    if (note_due_in_ms() != 0) return;
    window_.show_note("");
    note_clock_.ended();
  }

  // A note beside the title, where the user looks, for a few seconds; the
  // emulated screen stays as the program drew it.
  void show_title_note(const std::string& note) {
    window_.set_title_note(note);
    title_note_until_ = now_ms() + title_note_ms;
  }
  int title_note_due_in_ms() {
    if (title_note_until_ == 0) return -1;
    const uint64_t now = now_ms();
    return now >= title_note_until_ ? 0 : static_cast<int>(title_note_until_ - now);
  }
  void expire_title_note() {
    if (title_note_due_in_ms() != 0) return;
    window_.set_title_note("");
    title_note_until_ = 0;
  }

  void shut_down() {
    tone_.stop();
    tone_.release();
    window_.end();
  }

  // The window's close button, and SIGINT and SIGTERM, which SDL turns into the
  // same event: the program ends at once, in whatever state it is.
  [[noreturn]] void quit() {
    shut_down();
    machine_exit(0);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        quit();
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          window_.redraw();
        if (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          window_.remember_place();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        window_.reload();
        break;
      case SDL_KEYDOWN:
        key_press(event.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          int view_w = 0, view_h = 0;
          if (const std::optional<FramePixel> at = window_.view_pixel_at(event.button.x, event.button.y, view_w, view_h))
            machine_click_view(at->x, at->y, view_w, view_h);
        }
        break;
      case SDL_TEXTINPUT:
        if (!drop_text_)
          // Typed characters are pressed keys too: the frame sees them first (its
          // LAB> line takes them while it is open).
          for (uint16_t key : keys_for_text(event.text.text)) machine_press_key(key, false);
        drop_text_ = false;
        break;
    }
  }

  void key_press(const SDL_KeyboardEvent& event) {
    const KeyPress press = translate_key_press(event.keysym);
    drop_text_ = press.drop_text;
    note_clock_.key_pressed();
    if (press.key) machine_press_key(*press.key, event.repeat != 0);
    if (event.repeat) return;
    if (press.window == WindowKey::toggle_fullscreen) window_.toggle_fullscreen();
    if (press.window == WindowKey::toggle_fill) window_.toggle_fill();
    if (press.window == WindowKey::save_screen && frame_.pixels) {
      const std::string problem = save_screen_shot(frame_, options_.picture_scale, setup_);
      if (!problem.empty()) {
        show_title_note(problem);
        // In capitals on the strip, as the program's own notes are.
        std::string shouted = problem;
        for (char& c : shouted) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        note(shouted.c_str());
      }
    }
  }
};

SdlBackend& backend() {
  static SdlBackend b;
  return b;
}

}  // namespace

bool window_options_from_environment(WindowOptions& options, const FrameSetup& setup) {
  options = WindowOptions{};
  options.picture_scale = 0;
  const char* scale = std::getenv("WAVEDEMO_PICTURE_SCALE");
  const std::string_view scale_wanted(scale ? scale : "");
  std::string choices;
  for (std::size_t i = 0; i < setup.picture_scales.size(); ++i) {
    const std::string one = std::to_string(setup.picture_scales[i]);
    if (scale_wanted == one) options.picture_scale = setup.picture_scales[i];
    choices += (i == 0 ? "" : i + 1 == setup.picture_scales.size() ? " or " : ", ") + one;
  }
  if (!scale_wanted.empty() && options.picture_scale == 0) {
    std::fprintf(stderr, "wavedemo: WAVEDEMO_PICTURE_SCALE=%s is not a picture scale; use %s\n", scale,
                 choices.c_str());
    return false;
  }
  if (options.picture_scale == 0) options.picture_scale = setup.picture_scales.front();
  const char* fill = std::getenv("WAVEDEMO_FILL");
  const std::string_view fill_wanted(fill ? fill : "");
  if (fill_wanted == "on") {
    options.fill = FillMode::always;
  } else if (fill_wanted == "off") {
    options.fill = FillMode::never;
  } else if (!fill_wanted.empty() && fill_wanted != "auto") {
    std::fprintf(stderr, "wavedemo: WAVEDEMO_FILL=%s is not on, off or auto\n", fill);
    return false;
  }
  const char* notes = std::getenv("WAVEDEMO_NOTES");
  const std::string_view notes_wanted(notes ? notes : "");
  if (notes_wanted == "off") {
    options.notes = false;
  } else if (!notes_wanted.empty() && notes_wanted != "on") {
    std::fprintf(stderr, "wavedemo: WAVEDEMO_NOTES=%s is neither on nor off\n", notes);
    return false;
  }
  return true;
}

void sdl_install(int16_t adapter, const WindowOptions& options, const FrameSetup& setup) {
  claim_closed_standard_descriptors();
  backend().set_options(options, setup);
  machine_install(&backend(), adapter);
}
