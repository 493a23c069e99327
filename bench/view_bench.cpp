// Drawing the wavelet view after a key: the goal is under 1 ms, so that typing
// stays instant with the view open. The map page's first draw computes the
// family's grid (aim: well under 100 ms on one core); after it, a redraw copies
// the kept picture and draws the marks and figures. The signals page draws two
// curves and their difference over the full width.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "program/program.h"
#include "bench/six_levels.h"
#include "program/view_commands.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "waveview/wavelet_view.h"

namespace {

// Six levels decomposed with the six-tap wavelet and the four-tap wavelet on the
// reconstruction side: every part of the view has something to draw.
bool prepare(benchmark::State& state, AppState& app, int16_t adapter) {
  headless_install(adapter);
  if (!set_up_six_levels(state, app)) return false;
  app.decomposition.alpha = 1.35980373244182;
  app.decomposition.beta = -0.782106384744400;
  redesign_side(app, app.decomposition);
  app.reconstruction.alpha = 1.04719755119660;
  redesign_side(app, app.reconstruction);
  execute_transform(app);
  headless_clear_log();
  return true;
}

void view_draw(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app, static_cast<int16_t>(state.range(0)))) return;
  WaveletView view(machine().width, machine().height);
  for (auto _ : state) {
    view.draw(app);
    benchmark::DoNotOptimize(view.frame().pixels);
  }
  graphics_shutdown();
}

// The E key as the window runs it with the view open: the command, then the view.
void e_key_with_view(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app, adapter_vga)) return;
  WaveletView view(machine().width, machine().height);
  const uint16_t e = *key_for_char('E');
  for (auto _ : state) {
    handle_key(app, e);
    view.draw(app);
    headless_clear_log();
  }
  graphics_shutdown();
}

ViewSettings map_page(int64_t property) {
  return {.page = ViewPage::map, .map_property = static_cast<FamilyProperty>(property)};
}

void map_first_draw(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app, adapter_vga)) return;
  const ViewSettings settings = map_page(state.range(0));
  for (auto _ : state) {
    WaveletView view(machine().width, machine().height);
    view.draw(app, settings);
    benchmark::DoNotOptimize(view.frame().pixels);
  }
  graphics_shutdown();
}

void map_redraw(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app, static_cast<int16_t>(state.range(0)))) return;
  WaveletView view(machine().width, machine().height);
  const ViewSettings settings = map_page(state.range(1));
  view.draw(app, settings);
  for (auto _ : state) {
    view.draw(app, settings);
    benchmark::DoNotOptimize(view.frame().pixels);
  }
  graphics_shutdown();
}

void signals_draw(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app, static_cast<int16_t>(state.range(0)))) return;
  WaveletView view(machine().width, machine().height);
  for (auto _ : state) {
    view.draw(app, {.page = ViewPage::signals});
    benchmark::DoNotOptimize(view.frame().pixels);
  }
  graphics_shutdown();
}

BENCHMARK(map_first_draw)->ArgName("property")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(map_redraw)
    ->ArgNames({"adapter", "property"})
    ->ArgsProduct({{adapter_vga, adapter_cga}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(view_draw)->ArgName("adapter")->Arg(adapter_vga)->Arg(adapter_cga)->Unit(benchmark::kMicrosecond);
BENCHMARK(signals_draw)->ArgName("adapter")->Arg(adapter_vga)->Arg(adapter_cga)->Unit(benchmark::kMicrosecond);
BENCHMARK(e_key_with_view)->Unit(benchmark::kMicrosecond);

}  // namespace
