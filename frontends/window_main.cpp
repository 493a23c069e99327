// wavedemo: the program in a window, with the real keyboard, sound and screen.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "program/program.h"
#include "frame/frame.h"
#include "frontends/view_hook.h"
#include "frontends/window_start.h"
#include "frontends/words_file.h"
#include "frame/screen_words_record.h"
#include "platform/adapter_names.h"
#include "platform/graphics.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int status_bad_environment = 2;

// The adapter to emulate: VGA unless WAVEDEMO_ADAPTER names another.
bool adapter_from_environment(int16_t& adapter) {
  const char* wanted = std::getenv("WAVEDEMO_ADAPTER");
  adapter = adapter_vga;
  // Unset and empty both keep VGA, which was set just before.
  if (!wanted || !*wanted) return true;
  if (const std::optional<int16_t> named = adapter_from_name(wanted)) return adapter = *named, true;
  std::string names;
  const std::span<const AdapterName> adapters = frame_rules().adapters;
  // The last name is joined by "or" and the ones between by commas: three names read "a, b or c".
  for (std::size_t i = 0; i < adapters.size(); ++i)
    names += (i == 0 ? "" : i + 1 == adapters.size() ? " or " : ", ") + std::string(adapters[i].name);
  std::fprintf(stderr, "wavedemo: WAVEDEMO_ADAPTER=%s is not an adapter; use %s\n", wanted, names.c_str());
  return false;
}

// The screen in words, with --words; 0 or the exit status.
int start_words(Frame& frame, const std::string& path) {
  std::string reason;
  const auto lost = [path] { std::fprintf(stderr, "wavedemo: cannot write %s\n", path.c_str()); };
  if (path.empty() || words_to_file(frame.words, path, frame_view_shown, lost, reason)) return 0;
  std::fprintf(stderr, "wavedemo: cannot write %s: %s\n", path.c_str(), reason.c_str());
  return status_bad_environment;
}

}  // namespace

int main(int argc, char** argv) {
  static WindowStart start;
  static Frame frame;
  if (const int status = window_start_from_arguments(argc, argv, start, frame)) return status < 0 ? 0 : status;
  int16_t adapter;
  WindowOptions options;
  const FrameSetup& setup = frame_rules().setup;
  if (!adapter_from_environment(adapter) || !window_options_from_environment(options, setup))
    return status_bad_environment;
  sdl_install(adapter, options, setup);
  frame_install(frame);
  if (const int status = start_words(frame, start.words_path)) return status;
  // A lesson's lab command that would replace a file of the user's says so on the
  // strip; the lesson waits there for a key.
  frame.hooks.kept = [](const ScriptStep&, const KeeperRefusal&) { frame.runner.paused = true; };
  window_start_typing(start, frame);
  machine_exit(program_main(screen_words_watch(frame.words, frame_watch(frame, wavelet_view_between_commands(&frame.view_settings)))));
}
