#pragma once
// The page's backend: the machine's screen on a canvas, keys from the page's key
// events as they arrive, the speaker through Web Audio and the browser's clock.
// Every wait (a key, a pause, the storage) yields to the browser until it is
// over, so an idle page does no work. The page's script (page.js) provides the
// other half.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/frame_setup.h"

// Makes the page's backend the machine's backend for the given adapter, with the
// frame's numbers, and hands the page the frame's rules (JSON).
void web_install(int16_t adapter, const FrameSetup& setup, const std::string& rules_json);
// Tells the page that a key script cannot run, and where it is wrong.
void web_report_script_error(int line, int column, const std::string& message);
// Whether the page shows the wavelet view now.
bool web_view_shown();
// Called when the view is shown: true when the view presented last is current
// (after presenting it at once if need be), false when it comes later.
void web_on_view_shown(std::function<bool()> now_shown);
