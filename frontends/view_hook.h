#pragma once
// The wavelet view beside the program's screen: drawn from the state after every
// command, at the adapter's screen size, and handed to the backend.
#include <functional>
#include <optional>
#include <utility>

#include "platform/machine.h"
#include "state/app_state.h"
#include "waveview/wavelet_view.h"

struct WaveletViewHook {
  std::optional<WaveletView> view;
  std::function<bool()> shown;  // empty: always shown
  bool stale = false;           // a command ended while the view was hidden

  void draw() {
    const Machine& m = machine();
    if (!view) view.emplace(m.width, m.height);
    view->draw(app);
    machine_present_view(view->frame());
    stale = false;
  }
  // A hidden view costs nothing to keep: it is drawn when it is shown again.
  void idle() {
    if (shown && !shown()) {
      stale = true;
      return;
    }
    draw();
  }
};

inline WaveletViewHook& wavelet_view_hook() {
  static WaveletViewHook hook;
  return hook;
}

// `shown`, when given, tells whether the view is shown now; while it is not, the
// view is not drawn.
inline void show_wavelet_view_between_commands(std::function<bool()> shown = {}) {
  wavelet_view_hook() = WaveletViewHook{};
  wavelet_view_hook().shown = std::move(shown);
  machine_on_idle([] { wavelet_view_hook().idle(); });
}

// For a view just shown: true when what was presented last is current, drawn now if
// need be; false while a command runs, whose end draws it (the state is only read
// between commands).
inline bool wavelet_view_now_shown() {
  WaveletViewHook& hook = wavelet_view_hook();
  if (!hook.stale) return true;
  const Machine& m = machine();
  if (m.keys_taken_at_idle != m.keys_taken) return false;
  hook.draw();
  return true;
}
