// The page's key events as key words: the same words the window gives.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/web/web_keys.h"

namespace {

// A browser key event and the word expected from it: key is the character or key name the layout
// produced, code is the physical place of the key.
struct WebKeyCase {
  const char* key;
  const char* code;
  bool ctrl, alt;
  const char* name;  // the key word's name; "" for no key
};

// Without Ctrl or Alt, key decides, so Numpad3 gives 3 or PgDn by what it produced. With either of
// them, a letter is taken from code: q at KeyA with Ctrl gives {Ctrl+A}. Ctrl on a digit gives no
// word, while F1 stays {F1} with Ctrl held. An opening brace is named {{} because braces enclose
// key names.
const WebKeyCase web_key_cases[] = {
    {"a", "KeyA", false, false, "a"},
    {"A", "KeyA", false, false, "A"},  // shift or caps lock
    {"{", "BracketLeft", false, false, "{{}"},
    {" ", "Space", false, false, "{Space}"},
    {"3", "Numpad3", false, false, "3"},  // Num Lock on
    {"PageDown", "Numpad3", false, false, "{PgDn}"},  // Num Lock off
    {"F1", "F1", false, false, "{F1}"},
    {"Escape", "Escape", false, false, "{Esc}"},
    {"Enter", "NumpadEnter", false, false, "{Enter}"},
    {"Backspace", "Backspace", false, false, "{Backspace}"},
    {"Tab", "Tab", false, false, "{Tab}"},
    {"ArrowUp", "ArrowUp", false, false, "{Up}"},
    {"PageUp", "PageUp", false, false, "{PgUp}"},
    {"Delete", "Delete", false, false, "{Del}"},
    {"F12", "F12", false, false, "{F12}"},
    {"c", "KeyC", true, false, "{Ctrl+C}"},
    {"x", "KeyX", false, true, "{Alt+X}"},
    {"\xC3\xA5", "KeyA", false, true, "{Alt+A}"},  // a layout's Alt character
    {"q", "KeyA", true, false, "{Ctrl+A}"},  // by the place, as the window's keyboard
    {"F1", "F1", true, false, "{F1}"},
    {"1", "Digit1", true, false, ""},
    {"Shift", "ShiftLeft", false, false, ""},
    {"CapsLock", "CapsLock", false, false, ""},
    {"Dead", "BracketRight", false, false, ""},
    {"\xC3\xA9", "Digit2", false, false, ""},
    {"Unidentified", "", false, false, ""},
    {"", "", false, false, ""},
};

TEST(WebKeys, BrowserKeysGiveTheMachinesKeyWords) {
  for (const WebKeyCase& c : web_key_cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.code + (c.ctrl ? " ctrl" : "") + (c.alt ? " alt" : ""));
    const std::optional<uint16_t> word = web_key_word(c.key, c.code, c.ctrl, c.alt);
    // An event without a word is compared as an empty string, so a case that expects no key fails
    // if any named word comes back.
    EXPECT_EQ(word ? key_name(*word) : "", c.name);
  }
}

TEST(WebKeys, OnlyReloadAndFullScreenStayWithTheBrowser) {
  // These two are kept with the modifier flag off, unlike r below, which is kept only with the
  // flag on; a plain r has to reach the program as typing.
  for (const char* key : {"F5", "F11"}) EXPECT_TRUE(web_key_kept_by_browser(key, false)) << key;
  EXPECT_TRUE(web_key_kept_by_browser("r", true));
  for (const char* key : {"F1", "F12", "PageDown", "ArrowDown", "Backspace", "Tab", " ", "r", "Escape"})
    EXPECT_FALSE(web_key_kept_by_browser(key, false)) << key;
}

}  // namespace
