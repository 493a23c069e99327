#pragma once
// The wavelet view beside the program's screen: drawn from the state after every
// command, at the adapter's screen size, and handed to the backend. Given to
// program_main, which shows it the state.
#include <functional>
#include <optional>

#include "platform/machine.h"
#include "state/app_state.h"
#include "waveview/wavelet_view.h"

inline std::function<void(const AppState&)> wavelet_view_between_commands() {
  return [view = std::optional<WaveletView>()](const AppState& app) mutable {
    const Machine& m = machine();
    if (!view) view.emplace(m.width, m.height);
    view->draw(app);
    machine_present_view(view->frame());
  };
}
