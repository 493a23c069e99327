#pragma once
// The wavelet view beside the program's screen: drawn from the state after every
// command, at the adapter's screen size, and handed to the backend.
#include <optional>

#include "state/app_state.h"
#include "platform/machine.h"
#include "waveview/wavelet_view.h"

inline void show_wavelet_view_between_commands() {
  machine_on_idle([view = std::optional<WaveletView>()]() mutable {
    const Machine& m = machine();
    if (!view) view.emplace(m.width, m.height);
    view->draw(app);
    machine_present_view(view->frame());
  });
}
