// wavedemo-play: runs the program headless, typing the keys of a script.
#include <getopt.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "lesson/lesson_file.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_handout.h"
#include "frontends/play_lesson.h"
#include "frontends/words_file.h"
#include "frame/screen_words_record.h"
#include "program/program.h"
#include "frontends/view_hook.h"
#include "frame/frame.h"
#include "frame/script_file.h"
#include "waveview/energy_column.h"
#include "waveview/signals_page.h"
#include "waveview/family_map.h"
#include "platform/adapter_names.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/key_script.h"

namespace {

// Returned for a bad option, and also for a script or lesson that cannot be read or has an error,
// and for a log or folder that cannot be made.
constexpr int status_usage = 2;
constexpr int status_script_ended = 3;
constexpr int status_output_lost = 4;

constexpr const char* usage_text =
    "Usage: wavedemo-play [--adapter vga|ega-mono|hercules|cga] [--log FILE] [--shots DIR]\n"
    "                     [--view-shots DIR] [--words FILE] SCRIPT\n"
    "       wavedemo-play [--adapter NAME] [--log FILE] [--words FILE] --lesson FILE\n"
    "                     [--handout DIR [--answers] [--site URL]]\n";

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
    "                  if missing); NAME-view.png when DIR is the --shots folder\n"
    "  --words FILE    write the screen in words to FILE (- for standard output) each\n"
    "                  time it reads otherwise: after each command and each key typed\n"
    "                  into a field, a line \"said: ...\" for what changed, then the\n"
    "                  words, then an empty line\n"
    "  --lesson FILE   run a lesson instead of a SCRIPT: bring its files into this\n"
    "                  folder, type its steps and check its expect lines\n"
    "  --handout DIR   with --lesson: write DIR/index.html and the screen after each\n"
    "                  step as DIR/stepNN.png (made if missing), in dark ink on white,\n"
    "                  with the wavelet view as DIR/stepNN-view.png where a step\n"
    "                  leaves it shown\n"
    "  --answers       with --handout: print each exercise's answer\n"
    "  --site URL      with --handout: a QR code a step that opens it on the page at\n"
    "                  URL (URL#lesson=NAME&step=K, NAME the lesson file's name\n"
    "                  without .lesson; a URL with a # names the lesson itself)\n"
    "  --help          show this text\n"
    "\n"
    "Script: every character is the key that types it; line ends are ignored. Braces\n"
    "name the other keys: {F1} to {F12}, {Esc}, {Enter}, {Backspace}, {Tab}, {Space},\n"
    "{Up}, {Down}, {Left}, {Right}, {PgUp}, {PgDn}, {Home}, {End}, {Ins}, {Del},\n"
    "{Ctrl+X} and {Alt+X} for a letter X, and {{} for a '{'. {shot NAME} saves the\n"
    "screen as DIR/NAME.png when the program next asks for a key. {lab COMMAND} runs a\n"
    "lab command (man wavedemo-lab) when the program next waits for a command: it\n"
    "writes its file and types its keys. An unknown name or a lab command that does\n"
    "not read is reported with its line and column before anything runs. {F12} and\n"
    "{F2} are the frame's keys, as in the window: {F12} shows the wavelet view, {F2}\n"
    "opens the LAB> line for the keys up to {Enter}; the program never sees them.\n"
    "{F3} turns the view's page (its wavelets, the map) while the view is shown;\n"
    "without the view the program takes it (a key without a command).\n"
    "\n"
    "Event log, one line an event: key NAME (each key the program takes, named as in a\n"
    "script), beep HZ MS, delay MS (a pause without a tone), note \"TEXT\" (why a key,\n"
    "value or file was refused), text X Y FONT \"TEXT\" (FONT stroked or bitmap; \" and\n"
    "\\ escaped with \\), lab \"TEXT\" (what a lab command did, or why it did nothing),\n"
    "energy ... (with --view-shots, at every shot: the view's energy per level),\n"
    "difference MAX (with --view-shots, at every shot: the largest |input - output|\n"
    "of the samples), map decomposition S STOPBAND MOMENTS TAPS reconstruction S\n"
    "STOPBAND MOMENTS TAPS (with --view-shots, at every shot: the map page's figures\n"
    "at both sides' angles; S \"-\" where it has no value), view shown, view hidden\n"
    "({F12}), clear, end-of-script, exit STATUS. Time is virtual: pauses take no time.\n"
    "\n"
    "Exit status: the program's own (0, 1 or 255); 3 when the script ran out first\n"
    "(after saving DIR/final.png with --shots); 2 for a bad option or script; 4 when\n"
    "the log or a shot could not be written completely (in place of 0 or 3). With\n"
    "--lesson: 0 when every expect line held, 5 when one failed or a lab command\n"
    "was refused (each named on standard error), 2 when a lab command would have\n"
    "replaced a file of the user's.\n";

struct Options {
  int16_t adapter = adapter_vga;
  std::string log, shots, view_shots, script;
  std::string lesson, handout, site;
  bool answers = false;
  std::string words;
};

int usage_error(const std::string& message) {
  std::cerr << "wavedemo-play: " << message << "\n" << usage_text;
  return status_usage;
}

// An unknown name gives false and leaves `adapter` as it was, so the default in Options is
// replaced only by a name that was found.
bool adapter_named(const std::string& name, int16_t& adapter) {
  const std::optional<int16_t> named = adapter_from_name(name);
  if (named) adapter = *named;
  return named.has_value();
}

// A QR code on paper must open the page from anywhere: an absolute address, short
// enough for a code a phone reads at a glance.
std::optional<std::string> bad_site(const std::string& site) {
  constexpr std::size_t longest = 400;
  if (!site.starts_with("http://") && !site.starts_with("https://"))
    return "takes the page's full address, from http:// or https://";
  if (site.size() > longest) return "takes an address of at most " + std::to_string(longest) + " characters";
  for (const char c : site)
    if (static_cast<unsigned char>(c) <= ' ' || c == 127) return "takes an address without blanks or control characters";
  // After a '#' the page reads a lesson or keys; a code can only add a step to a lesson.
  if (const std::size_t hash = site.find('#'); hash != std::string::npos && site.compare(hash, 8, "#lesson=") != 0)
    return "takes no '#' but for #lesson=NAME";
  return std::nullopt;
}

constexpr option long_options[] = {
    {"adapter", required_argument, nullptr, 'a'},
    {"log", required_argument, nullptr, 'l'},
    {"shots", required_argument, nullptr, 's'},
    {"view-shots", required_argument, nullptr, 'v'},
    {"lesson", required_argument, nullptr, 'L'},
    {"handout", required_argument, nullptr, 'H'},
    {"answers", no_argument, nullptr, 'A'},
    {"site", required_argument, nullptr, 'S'},
    {"words", required_argument, nullptr, 'w'},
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
        // A help text lost on a full output is a failure like any other.
        std::cout << usage_text << help_text << std::flush;
        if (!std::cout) {
          std::cerr << "wavedemo-play: cannot write the help text\n";
          return status_usage;
        }
        return -1;
      case 'a':
        if (!adapter_named(optarg, options.adapter)) return usage_error("unknown adapter '" + std::string(optarg) + "'");
        break;
      case 'l': options.log = optarg; break;
      case 's': options.shots = optarg; break;
      case 'v': options.view_shots = optarg; break;
      case 'L': options.lesson = optarg; break;
      case 'H': options.handout = optarg; break;
      case 'A': options.answers = true; break;
      case 'S': options.site = optarg; break;
      case 'w': options.words = optarg; break;
      case ':': return usage_error(std::string(argv[optind - 1]) + " needs a value");
      default: {
        // An unknown short option leaves optopt at its letter; long ones are named whole.
        const bool short_option = optopt != 0 && std::strchr("alsvhLHASw", optopt) == nullptr;
        const std::string name = short_option ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
        return usage_error("unknown option '" + name + "'");
      }
    }
  }
  if ((options.answers || !options.site.empty()) && options.handout.empty())
    return usage_error(std::string(options.answers ? "--answers" : "--site") + " needs --handout");
  if (!options.site.empty()) {
    if (const std::optional<std::string> why = bad_site(options.site)) return usage_error("--site " + *why);
  }
  if (!options.lesson.empty()) {
    if (optind < argc) return usage_error("give a SCRIPT or --lesson, not both");
    if (!options.shots.empty() || !options.view_shots.empty())
      return usage_error("--lesson takes --handout DIR for its pictures, not --shots");
    return 0;
  }
  if (!options.handout.empty()) return usage_error("--handout needs --lesson");
  if (optind >= argc) return usage_error("no SCRIPT given");
  if (optind + 1 < argc) return usage_error("only one SCRIPT may be given");
  options.script = argv[optind];
  return 0;
}

// What the run was asked to keep, and whether all of it was.
struct Output {
  std::FILE* log = nullptr;
  std::string log_name;
  bool lost = false;

  // An `error` of 0 means that the cause is not known, and only the name is printed. `lost` is not
  // reset by later writes that succeed, so one failure is enough to change the exit status.
  void cannot_write(const std::string& name, int error) {
    std::cerr << "wavedemo-play: cannot write " << name;
    if (error != 0) std::cerr << ": " << std::strerror(error);
    std::cerr << "\n";
    lost = true;
  }

  // A run whose output was not all kept ends with its own status of failure.
  int finish(int status) {
    if (log) {
      // Cleared so that an error left by some earlier call is not given as the reason. If only
      // ferror reports a failure, from a write before this point, the message goes without a
      // reason.
      errno = 0;
      bool kept = std::fflush(log) == 0 && !std::ferror(log);
      // fclose stands before `kept` in the condition so that the file is closed even when the
      // flush has failed. Standard output is only flushed, as it was not opened here.
      if (log != stdout) kept = std::fclose(log) == 0 && kept;
      log = nullptr;
      if (!kept) cannot_write(log_name, errno);
    }
    // Only 0 and 3 give way to 4. A status that already tells of a failure, such as 1, 5 or 255,
    // is passed on even when output was lost.
    return lost && (status == 0 || status == status_script_ended) ? status_output_lost : status;
  }
};

Output& run_output() {
  static Output output;
  return output;
}

// 0 once the log is open (or none is asked for), else the exit status.
int open_log(Output& output, const std::string& log) {
  output.log_name = log;
  if (log == "-") {
    output.log = stdout;
  } else if (!log.empty() && !(output.log = std::fopen(log.c_str(), "w"))) {
    return usage_error("cannot write " + log + ": " + std::strerror(errno));
  }
  return 0;
}

// The screen in words, with --words, after the backend's install; 0 or the exit status.
int start_words(Frame& frame, const Options& options, Output& output) {
  std::string reason;
  const bool view = !options.view_shots.empty();
  if (options.words.empty() ||
      words_to_file(frame.words, options.words, [view] { return view; }, [&output, &options] { output.cannot_write(options.words, errno); }, reason))
    return 0;
  return usage_error("cannot write " + options.words + ": " + reason);
}

// Where {shot NAME} saves the screen and the view: NAME.png in each folder given,
// the view's as NAME-view.png when both are one folder, so that both are kept.
struct Shots {
  std::filesystem::path screens, views;
  std::string view_suffix;
  mutable bool final_saved = false;

  Shots(const std::string& screen_dir, const std::string& view_dir) : screens(screen_dir), views(view_dir) {
    std::error_code error;
    if (!screen_dir.empty() && !view_dir.empty() && std::filesystem::equivalent(screens, views, error))
      view_suffix = "-view";
  }

  void save(const std::string& name, const AppState* waiting) const {
    if (!views.empty() && waiting) {
      for (const std::string& line : energy_log_lines(*waiting)) headless_log_event(line);
      headless_log_event(difference_log_line(*waiting));
      headless_log_event(map_log_line(*waiting));
    }
    if (!screens.empty()) {
      const std::string path = (screens / (name + ".png")).string();
      if (!headless_save_png(path)) run_output().cannot_write(path, 0);
    }
    if (!views.empty()) {
      const std::string path = (views / (name + view_suffix + ".png")).string();
      if (!headless_save_view_png(path)) run_output().cannot_write(path, 0);
    }
  }
};

// The lesson's files are brought in before the program starts, and only when the
// whole lesson reads, so a lesson with an error changes nothing.
int play_lesson_file(const Options& options) {
  std::string text;
  if (const std::optional<std::string> reason = read_script_file(options.lesson, text, lesson_size_limit))
    return usage_error("cannot read " + options.lesson + ": " + *reason);
  static const ParsedLesson parsed = parse_lesson(text);
  // The lesson keeps its keys as text of its own; the file's copy is not needed.
  std::string().swap(text);
  if (parsed.error) {
    std::cerr << "wavedemo-play: " << options.lesson << ":" << parsed.error->line << ":" << parsed.error->column
              << ": " << parsed.error->message << "\n";
    return status_usage;
  }
  static Frame frame;
  if (const std::optional<std::string> refused = bring_lesson_files(parsed.lesson, frame.keeper)) {
    std::cerr << "wavedemo-play: " << *refused << "\n";
    return status_usage;
  }
  if (!options.handout.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.handout, error);
    if (error) return usage_error("cannot make " + options.handout + ": " + error.message());
  }

  static Output& output = run_output();
  if (const int status = open_log(output, options.log)) return status;
  headless_install(options.adapter);
  headless_keep_log(false);
  headless_set_log_sink(output.log);
  frame_install(frame);
  PlayLesson play{options.lesson, options.handout, options.answers, {},
                  [](const std::string& path) { output.cannot_write(path, 0); }};
  if (!options.site.empty())
    play.lesson_site = handout_lesson_address(options.site, std::filesystem::path(options.lesson).stem().string());
  static const std::function<int(int)> status = play_lesson(frame, parsed.lesson, std::move(play));
  headless_on_exit([](int program_status) { return output.finish(status(program_status)); });
  if (const int words_status = start_words(frame, options, output)) return words_status;
  // The handout shows the view where a step leaves it shown; a check alone needs no view.
  std::function<void(const AppState&)> view;
  if (!options.handout.empty()) view = wavelet_view_between_commands(&frame.view_settings);
  machine_exit(program_main(screen_words_watch(frame.words, frame_watch(frame, std::move(view)))));
}

}  // namespace

int main(int argc, char** argv) {
  // Beyond a file-size limit a write fails and is reported, rather than the
  // signal ending the run with the log cut short.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  if (const int status = parse_options(argc, argv, options)) return status < 0 ? 0 : status;

  if (!options.lesson.empty()) return play_lesson_file(options);

  std::string text;
  if (const std::optional<std::string> reason = read_script_file(options.script, text))
    return usage_error("cannot read " + options.script + ": " + *reason);
  if (const std::optional<ScriptError> error = check_script(text)) {
    std::cerr << "wavedemo-play: " << options.script << ":" << error->line << ":" << error->column << ": "
              << error->message << "\n";
    return status_usage;
  }

  static Output& output = run_output();
  if (const int status = open_log(output, options.log)) return status;
  for (const std::string& dir : {options.shots, options.view_shots}) {
    if (dir.empty()) continue;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return usage_error("cannot make " + dir + ": " + error.message());
  }
  static const Shots shots(options.shots, options.view_shots);

  headless_install(options.adapter);
  // The log goes to its file as it happens; nothing of it is kept in memory.
  headless_keep_log(false);
  headless_set_log_sink(output.log);
  headless_on_exit([](int status) { return output.finish(status); });
  static Frame frame;
  if (const int words_status = start_words(frame, options, output)) return words_status;
  frame_install(frame);
  frame.hooks.lab_ran = [](const ScriptStep&, const LabOutcome& outcome) { headless_log_text("lab", outcome.message); };
  frame.hooks.shot = [](const ScriptStep& step) { shots.save(step.shot, frame.waiting); };
  headless_on_queue_empty([] {
    if (!shots.final_saved) shots.save("final", frame.waiting);
    shots.final_saved = true;
  });
  // The script is read step by step as the program asks for keys, so that memory
  // does not grow with its length.
  frame_type_script(frame, std::move(text));
  std::function<void(const AppState&)> view;
  if (!options.view_shots.empty()) view = wavelet_view_between_commands(&frame.view_settings);
  machine_exit(program_main(screen_words_watch(frame.words, frame_watch(frame, std::move(view)))));
}
