#pragma once
// The page's backend: the machine's screen on a canvas, keys from the page's key
// events, the speaker through Web Audio and the browser's clock. Every wait
// (a key, a pause, the storage) yields to the browser until it is over, so an
// idle page does no work. The page's script (page.js) provides the other half.
#include <cstdint>
#include <functional>
#include <string>

// Makes the page's backend the machine's backend for the given adapter.
void web_install(int16_t adapter);
// Keys the program takes before any the page's user types, one at a time.
void web_queue_key(uint16_t key);
// Tells the page that a key script cannot run, and where it is wrong.
void web_report_script_error(int line, int column, const std::string& message);
// Whether the page shows the wavelet view now.
bool web_view_shown();
// Called when the page shows the view: true when the view presented last is
// current (after presenting it at once if need be), false when it comes later.
void web_on_view_shown(std::function<bool()> now_shown);
