#pragma once
// The wavelet view beside the program's screen: drawn from the state after every
// command, at the adapter's screen size, and handed to the backend. Given to
// program_main, which shows it the state.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/machine.h"
#include "state/app_state.h"
#include "waveview/wavelet_view.h"

// `settings`, when given, is read at every draw and must outlive the hook.
inline std::function<void(const AppState&)> wavelet_view_between_commands(const ViewSettings* settings = nullptr) {
  return [view = std::optional<WaveletView>(), settings](const AppState& app) mutable {
    const Machine& m = machine();
    if (!view) view.emplace(m.width, m.height);
    view->draw(app, settings ? *settings : ViewSettings{});
    machine_present_view(view->frame());
  };
}

// The view for a front end that can hide it: `watch` for program_main, drawn only
// while `shown()` holds; `now_shown` for the moment it is shown again.
struct HideableWaveletView {
  std::function<void(const AppState&)> watch;
  // True when the view presented last is current, drawn now if need be; false
  // while a command runs, whose end draws it (the state is read only between
  // commands).
  std::function<bool()> now_shown;
};

inline HideableWaveletView hideable_wavelet_view(std::function<bool()> shown,
                                                 const ViewSettings* settings = nullptr) {
  struct Hook {
    std::function<void(const AppState&)> draw;
    std::function<bool()> shown;
    const AppState* stale = nullptr;  // the state whose view was not drawn
  };
  auto hook = std::make_shared<Hook>();
  hook->draw = wavelet_view_between_commands(settings);
  hook->shown = std::move(shown);
  return {
      [hook](const AppState& app) {
        // A hidden view costs nothing to keep: it is drawn when it is shown again.
        if (!hook->shown()) {
          hook->stale = &app;
          return;
        }
        hook->stale = nullptr;
        hook->draw(app);
      },
      [hook] {
        if (!hook->stale) return true;
        if (!machine_between_commands()) return false;
        hook->draw(*hook->stale);
        hook->stale = nullptr;
        return true;
      },
  };
}
