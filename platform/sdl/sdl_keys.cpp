#include "platform/sdl/sdl_keys.h"

#include <span>

#include "platform/keys.h"

namespace {

// SDL's keys by the names the machine's key table knows them by.
struct NamedSdlKey {
  SDL_Keycode sym;
  const char* name;
};
constexpr NamedSdlKey named_keys[] = {
    {SDLK_ESCAPE, "Esc"},   {SDLK_RETURN, "Enter"}, {SDLK_KP_ENTER, "Enter"}, {SDLK_BACKSPACE, "Backspace"},
    {SDLK_TAB, "Tab"},      {SDLK_UP, "Up"},        {SDLK_DOWN, "Down"},      {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},  {SDLK_PAGEUP, "PgUp"},  {SDLK_PAGEDOWN, "PgDn"},  {SDLK_HOME, "Home"},
    {SDLK_END, "End"},      {SDLK_INSERT, "Ins"},   {SDLK_DELETE, "Del"},     {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},        {SDLK_F3, "F3"},        {SDLK_F4, "F4"},          {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},        {SDLK_F7, "F7"},        {SDLK_F8, "F8"},          {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},      {SDLK_F11, "F11"},      {SDLK_F12, "F12"},
};

// The keypad's second meaning, with Num Lock off; with it on the digits come as text.
constexpr NamedSdlKey keypad_keys[] = {
    {SDLK_KP_8, "Up"},   {SDLK_KP_2, "Down"}, {SDLK_KP_4, "Left"},   {SDLK_KP_6, "Right"},
    {SDLK_KP_9, "PgUp"}, {SDLK_KP_3, "PgDn"}, {SDLK_KP_7, "Home"},   {SDLK_KP_1, "End"},
    {SDLK_KP_0, "Ins"},  {SDLK_KP_PERIOD, "Del"},
};

std::optional<uint16_t> named_key(SDL_Keycode sym, std::span<const NamedSdlKey> table) {
  for (const NamedSdlKey& k : table)
    if (k.sym == sym) return key_from_name(k.name);
  return std::nullopt;
}

}  // namespace

KeyPress translate_key_press(const SDL_Keysym& keysym) {
  const SDL_Keycode sym = keysym.sym;
  const bool alt = keysym.mod & KMOD_ALT;
  const bool ctrl = keysym.mod & KMOD_CTRL;
  // Shift+Alt+Enter beside Alt+Enter: both are the window's, and neither is a
  // key the program has.
  if (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))
    return {std::nullopt, (keysym.mod & KMOD_SHIFT) ? WindowKey::toggle_fill : WindowKey::toggle_fullscreen, true};
  if (sym == SDLK_PRINTSCREEN) return {std::nullopt, WindowKey::save_screen, true};
  if (auto key = named_key(sym, named_keys)) return {key, WindowKey::none, true};
  if (!(keysym.mod & KMOD_NUM))
    if (auto key = named_key(sym, keypad_keys)) return {key, WindowKey::none, true};
  const bool letter = sym >= SDLK_a && sym <= SDLK_z;
  if (alt && letter) return {key_alt(static_cast<char>(sym)), WindowKey::none, true};
  if (ctrl && letter) return {key_ctrl(static_cast<char>(sym)), WindowKey::none, true};
  // Other keys with Ctrl, Alt or the system key have no key word; their text is not typed.
  return {std::nullopt, WindowKey::none, alt || ctrl || (keysym.mod & KMOD_GUI)};
}

std::vector<uint16_t> keys_for_text(const char* utf8) {
  std::vector<uint16_t> keys;
  // Characters beyond ASCII have no key on the keyboard the machine emulates.
  for (const char* p = utf8; *p; ++p)
    if (auto key = key_for_char(*p)) keys.push_back(*key);
  return keys;
}
