#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

#include "program/program.h"
#include "bench/six_levels.h"
#include "program/view_commands.h"
#include "display/levels_view.h"
#include "display/panel.h"
#include "display/screen_setup.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "state/app_state.h"
#include "table/coefficient_table.h"

namespace {

// The headless backend's framebuffer without its event log: the machine draws the
// same pixels, nothing records the text. The headless backend always keeps its log
// in memory, so the difference between the two sets of figures is what the log costs.
class Silent final : public Backend {
 public:
  bool open_screen(int, int, std::string&) override { return true; }
  void close_screen() override {}
  void present(const Framebuffer&) override {}
  void pump_input(bool) override {}
  void tone_on(uint16_t) override {}
  void tone_off() override {}
  uint64_t now_ms() override { return clock; }
  void wait_ms(uint32_t ms) override { clock += ms; }
  uint64_t clock = 0;
};

enum LogMode : int64_t { without_log = 0, with_log = 1 };

// VGA, the parameter page, six levels and a decomposition, as after F1, L 6 and E.
bool prepare(benchmark::State& state, AppState& app) {
  static Silent silent;
  if (state.range(0) == with_log) {
    headless_install(adapter_vga);
  } else {
    machine_install(&silent, adapter_vga);
  }
  if (!set_up_six_levels(state, app)) return false;
  execute_transform(app);
  draw_levels(app);
  headless_clear_log();
  return true;
}

// Clearing after every step keeps the log from growing, so each step pays for
// building its own lines and no more.
void end_step(benchmark::State& state) {
  if (state.range(0) == with_log) headless_clear_log();
}

void finish() {
  graphics_shutdown();
}

void draw_levels_6(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app)) return;
  for (auto _ : state) {
    draw_levels(app);
    end_step(state);
  }
  finish();
}

// The same redraw with numbers never drawn before: every value is scaled a little
// each step, so that the peak labels are new texts whose images must be made.
// Scaling the shown values costs a few hundred nanoseconds of the figure.
void draw_levels_new_numbers(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app)) return;
  TransformSide& side = app.decomposition;
  for (auto _ : state) {
    for (int16_t i = 0; i < app.signal_length; ++i) side.signal[i] *= 1.0001;
    for (int16_t level = 0; level < 2; ++level)
      for (std::span<double> band : {side.pyramid.approximation(level), side.pyramid.detail(level)})
        for (double& v : band) v *= 1.0001;
    draw_levels(app);
    end_step(state);
  }
  finish();
}

// Alternates PgDn and PgUp from the top, so each iteration is one step and half of
// them bring the signal band and the panel back.
void scroll_step(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app)) return;
  for (auto _ : state) {
    if (app.top_level == 0) {
      scroll_down(app);
    } else {
      scroll_up(app);
    }
    end_step(state);
  }
  finish();
}

void panel(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app)) return;
  for (auto _ : state) {
    draw_panel(app);
    end_step(state);
  }
  finish();
}

void table_page(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app)) return;
  if (!table_open(app.table, app)) {
    state.SkipWithError("table storage could not be had");
    return;
  }
  for (auto _ : state) {
    table_show(app.table, app.layout, 0);
    end_step(state);
  }
  table_close(app.table, app.layout);
  finish();
}

// The whole E command: decomposition, error, redraw.
void e_command(benchmark::State& state) {
  AppState app;
  if (!prepare(state, app)) return;
  const uint16_t e = *key_for_char('E');
  for (auto _ : state) {
    handle_key(app, e);
    end_step(state);
  }
  finish();
}

void log_modes(benchmark::internal::Benchmark* b) { b->ArgName("log")->Arg(with_log)->Arg(without_log); }

BENCHMARK(draw_levels_6)->Apply(log_modes);
BENCHMARK(draw_levels_new_numbers)->Apply(log_modes);
BENCHMARK(scroll_step)->Apply(log_modes);
BENCHMARK(panel)->Apply(log_modes);
BENCHMARK(table_page)->Apply(log_modes);
BENCHMARK(e_command)->Apply(log_modes);

}  // namespace
