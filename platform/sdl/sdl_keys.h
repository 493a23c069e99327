#pragma once
// Key words from SDL's key events. Printable characters come from text events, as
// the keyboard types them (shift, caps lock, layout); a key press gives the named
// keys, Ctrl and Alt with a letter, and the window's own keys.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

// The window's own keys; the frame's (F12 for the view) come as key words and the
// frame takes them (machine_press_key).
enum class WindowKey { none, toggle_fullscreen, toggle_fill, save_screen };

struct KeyPress {
  std::optional<uint16_t> key;
  WindowKey window = WindowKey::none;
  // The press is complete without its text event (Alt+X also raises one, which
  // must not type the letter).
  bool drop_text = false;
};

KeyPress translate_key_press(const SDL_Keysym& keysym);
std::vector<uint16_t> keys_for_text(const char* utf8);
