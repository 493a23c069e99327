#pragma once
// Key words from the browser's key events, through the machine's key table as the
// window's are. `key` and `code` are KeyboardEvent.key and .code: printable
// characters come as typed (shift, caps lock, layout), the named keys by name, and
// Ctrl or Alt with a letter by the letter's place on the keyboard, so that a
// layout's Alt characters still give Alt+letter.
#include <cstdint>
#include <optional>
#include <string_view>

std::optional<uint16_t> web_key_word(std::string_view key, std::string_view code, bool ctrl, bool alt);

// Keys whose browser action the page leaves alone (reload, full screen), though
// the program gets them too.
bool web_key_kept_by_browser(std::string_view key, bool ctrl);
