// wavedemo-play: runs the program headless, typing the keys of a script.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <getopt.h>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "appstate/program.h"
#include "frontends/view_hook.h"
#include "platform/adapter_names.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/key_script.h"

namespace {

constexpr int status_usage = 2;

constexpr const char* usage_text =
    "Usage: wavedemo-play [--adapter vga|ega-mono|hercules|cga] [--log FILE] [--shots DIR]\n"
    "                     [--view-shots DIR] SCRIPT\n";

constexpr const char* help_text =
    "Runs wavedemo on the headless machine, typing the keys of SCRIPT (a file, or - for\n"
    "standard input).\n"
    "\n"
    "Options:\n"
    "  --adapter NAME  the graphics adapter to emulate: vga (the default), ega-mono,\n"
    "                  hercules or cga\n"
    "  --log FILE      write the event log to FILE (- for standard output)\n"
    "  --shots DIR     save screen shots in DIR (made if missing); without it {shot}\n"
    "                  steps are skipped\n"
    "  --view-shots DIR  save the wavelet view as DIR/NAME.png with every shot (made\n"
    "                  if missing)\n"
    "  --help          show this text\n"
    "\n"
    "Script: every character is the key that types it; line ends are ignored. Braces\n"
    "name the other keys: {F1} to {F12}, {Esc}, {Enter}, {Backspace}, {Tab}, {Space},\n"
    "{Up}, {Down}, {Left}, {Right}, {PgUp}, {PgDn}, {Home}, {End}, {Ins}, {Del},\n"
    "{Ctrl+X} and {Alt+X} for a letter X, and {{} for a '{'. {shot NAME} saves the\n"
    "screen as DIR/NAME.png when the program next asks for a key. An unknown name is\n"
    "reported with its line and column before anything runs.\n"
    "\n"
    "Event log, one line an event: key NAME (each key the program takes, named as in a\n"
    "script), beep HZ MS, delay MS (a pause without a tone), text X Y FONT \"TEXT\"\n"
    "(FONT stroked or bitmap; \" and \\ escaped with \\), clear, end-of-script,\n"
    "exit STATUS. Time is virtual: pauses take no time.\n"
    "\n"
    "Exit status: the program's own (0, 1 or 255); 3 when the script ran out first\n"
    "(after saving DIR/final.png with --shots); 2 for a bad option or script.\n";

struct Options {
  int16_t adapter = adapter_vga;
  std::string log, shots, view_shots, script;
};

int usage_error(const std::string& message) {
  std::cerr << "wavedemo-play: " << message << "\n" << usage_text;
  return status_usage;
}

bool adapter_named(const std::string& name, int16_t& adapter) {
  const std::optional<int16_t> named = adapter_from_name(name);
  if (named) adapter = *named;
  return named.has_value();
}

constexpr option long_options[] = {
    {"adapter", required_argument, nullptr, 'a'},
    {"log", required_argument, nullptr, 'l'},
    {"shots", required_argument, nullptr, 's'},
    {"view-shots", required_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// 0 when the options are good, -1 after --help, else the exit status.
int parse_options(int argc, char** argv, Options& options) {
  opterr = 0;  // the messages below name the problem and add the usage
  // A leading ':' reports a missing value apart from an unknown option; no short options.
  for (int opt; (opt = getopt_long(argc, argv, ":", long_options, nullptr)) != -1;) {
    switch (opt) {
      case 'h':
        std::cout << usage_text << help_text;
        return -1;
      case 'a':
        if (!adapter_named(optarg, options.adapter)) return usage_error("unknown adapter '" + std::string(optarg) + "'");
        break;
      case 'l': options.log = optarg; break;
      case 's': options.shots = optarg; break;
      case 'v': options.view_shots = optarg; break;
      case ':': return usage_error(std::string(argv[optind - 1]) + " needs a value");
      default: {
        // An unknown short option leaves optopt at its letter; long ones are named whole.
        const bool short_option = optopt != 0 && std::strchr("alsvh", optopt) == nullptr;
        const std::string name = short_option ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
        return usage_error("unknown option '" + name + "'");
      }
    }
  }
  if (optind >= argc) return usage_error("no SCRIPT given");
  if (optind + 1 < argc) return usage_error("only one SCRIPT may be given");
  options.script = argv[optind];
  return 0;
}

bool read_script(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int status = parse_options(argc, argv, options)) return status < 0 ? 0 : status;

  std::string text;
  if (!read_script(options.script, text)) return usage_error("cannot read " + options.script);
  const KeyScript script = parse_key_script(text);
  if (script.error) {
    std::cerr << "wavedemo-play: " << options.script << ":" << script.error->line << ":" << script.error->column
              << ": " << script.error->message << "\n";
    return status_usage;
  }

  std::FILE* log = nullptr;
  if (options.log == "-") {
    log = stdout;
  } else if (!options.log.empty() && !(log = std::fopen(options.log.c_str(), "w"))) {
    return usage_error("cannot write " + options.log + ": " + std::strerror(errno));
  }
  const std::filesystem::path shots(options.shots), view_shots(options.view_shots);
  for (const std::string& dir : {options.shots, options.view_shots}) {
    if (dir.empty()) continue;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return usage_error("cannot make " + dir + ": " + error.message());
  }
  const bool any_shots = !options.shots.empty() || !options.view_shots.empty();
  auto shot_path = [](const std::filesystem::path& dir, const std::string& name) {
    return dir.empty() ? std::string() : (dir / (name + ".png")).string();
  };

  headless_install(options.adapter);
  headless_set_log_sink(log);
  if (!options.view_shots.empty()) show_wavelet_view_between_commands();
  for (const ScriptStep& step : script.steps) {
    if (step.shot.empty())
      headless_queue_key(step.key);
    else if (any_shots)
      headless_queue_shot(shot_path(shots, step.shot), shot_path(view_shots, step.shot));
  }
  if (any_shots)
    headless_on_queue_empty([shots, view_shots, shot_path] {
      const std::string final_shot = shot_path(shots, "final"), final_view = shot_path(view_shots, "final");
      if (!final_shot.empty() && !headless_save_png(final_shot))
        std::cerr << "wavedemo-play: cannot write " << final_shot << "\n";
      if (!final_view.empty() && !headless_save_view_png(final_view))
        std::cerr << "wavedemo-play: cannot write " << final_view << "\n";
    });
  machine_exit(program_main());
}
