// wavedemo: the program in a window, with the real keyboard, sound and screen.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "program/program.h"
#include "frontends/view_hook.h"
#include "platform/adapter_names.h"
#include "platform/graphics.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int status_bad_environment = 2;

// The adapter to emulate: VGA unless WAVEDEMO_ADAPTER names another.
bool adapter_from_environment(int16_t& adapter) {
  const char* wanted = std::getenv("WAVEDEMO_ADAPTER");
  adapter = adapter_vga;
  if (!wanted || !*wanted) return true;
  if (const std::optional<int16_t> named = adapter_from_name(wanted)) return adapter = *named, true;
  std::fprintf(stderr, "wavedemo: WAVEDEMO_ADAPTER=%s is not an adapter; use vga, ega-mono, hercules or cga\n", wanted);
  return false;
}

}  // namespace

int main() {
  int16_t adapter;
  WindowOptions options;
  if (!adapter_from_environment(adapter) || !window_options_from_environment(options)) return status_bad_environment;
  sdl_install(adapter, options);
  machine_exit(program_main(wavelet_view_between_commands()));
}
