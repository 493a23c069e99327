/*
 * Turns the command line into a WindowStart, then queues what it holds for the frame's runner.
 * window_start_from_arguments does all that can fail on bad input, reading and checking the script
 * or lesson, so window_start_typing has nothing left to refuse. Going back in a lesson replaces
 * the whole process: start_again passes the step in the arguments and the lesson's own files in an
 * environment variable, which window_start_from_arguments picks up.
 */
#include "frontends/window_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "frame/frame.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_frame.h"
#include "frame/script_file.h"
#include "platform/graphics.h"
#include "platform/key_script.h"

namespace {

constexpr int status_usage = 2;

constexpr const char* usage_text =
    "Usage: wavedemo [--lesson FILE [--step N] | --keys SCRIPT] [--words FILE]\n"
    "  --lesson FILE  bring the lesson's files into this folder and type its first\n"
    "                 step; F9 types the next, F8 goes back one (the strip under\n"
    "                 the screen shows the step's text)\n"
    "  --step N       with --lesson: start with its first N steps typed\n"
    "  --keys SCRIPT  type the keys of SCRIPT (wavedemo-play's syntax), then take\n"
    "                 the keyboard's\n"
    "  --words FILE   write the screen in words to FILE (- for standard output)\n"
    "                 each time it reads otherwise, as wavedemo-play --words does\n";

int usage_error(const std::string& message) {
  std::cerr << "wavedemo: " << message << "\n" << usage_text;
  return status_usage;
}

// For a file that cannot be used, where the command line itself was well formed: same status as
// usage_error, without the usage text.
int refused(const std::string& message) {
  std::cerr << "wavedemo: " << message << "\n";
  return status_usage;
}

// The files the lesson brought or wrote, carried to the program started again,
// where the lesson may write them once more.
constexpr const char* own_files_variable = "WAVEDEMO_LESSON_OWN_FILES";

// Starts this program again in the same folder, with the lesson's first `steps`
// steps: the window closes first, so that the new one takes its place.
[[noreturn]] void start_again(const WindowStart& start, const Frame& frame, std::size_t steps) {
  // execv passes the current environment on, so this must be set before it.
  setenv(own_files_variable, keeper_own_files_text(frame.keeper).c_str(), 1);
  std::vector<std::string> arguments;
  // Drops an earlier --step with its value, so that only the new one remains: "--lesson a --step
  // 3" going back to 2 becomes "--lesson a --step 2".
  for (std::size_t i = 0; i < start.arguments.size(); ++i) {
    if (start.arguments[i] == "--step") {
      ++i;
      continue;
    }
    arguments.push_back(start.arguments[i]);
  }
  arguments.push_back("--step");
  arguments.push_back(std::to_string(steps));
  // execv wants a null-terminated array of char pointers. These point into the strings of
  // arguments, which must not change from here on.
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  closegraph();
  // The link names the running executable, whatever argv[0] or the current folder. execv returns
  // only when it fails, so the lines after it are the failure path.
  execv("/proc/self/exe", argv.data());
  std::cerr << "wavedemo: cannot start again: " << std::strerror(errno) << "\n";
  std::exit(1);
}

}  // namespace

int window_start_from_arguments(int argc, char** argv, WindowStart& start, Frame& frame) {
  if (const char* own = std::getenv(own_files_variable)) {
    // Must come before bring_lesson_files below, which consults this keeper. The text is used
    // before unsetenv, as it may point into the environment.
    keeper_take_own_files(frame.keeper, own);
    unsetenv(own_files_variable);
  }
  // Includes argv[0], which start_again needs as the first argument of the new process.
  for (int i = 0; i < argc; ++i) start.arguments.emplace_back(argv[i]);
  std::string step_text;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::cout << usage_text;
      return -1;
    }
    // Each known option takes one value, stored through this pointer; given twice, the last value
    // wins.
    std::string* value = option == "--lesson" ? &start.lesson_path
                         : option == "--keys" ? &start.keys_path
                         : option == "--step" ? &step_text
                         : option == "--words" ? &start.words_path
                                              : nullptr;
    if (!value) return usage_error("unknown option '" + option + "'");
    if (i + 1 >= argc) return usage_error(option + " needs a value");
    *value = argv[++i];
  }
  if (!start.lesson_path.empty() && !start.keys_path.empty()) return usage_error("give --lesson or --keys, not both");
  if (!step_text.empty()) {
    if (start.lesson_path.empty()) return usage_error("--step needs --lesson");
    char* end = nullptr;
    const long step = std::strtol(step_text.c_str(), &end, 10);
    // The whole text must be a number: "2x" stops at the x and is refused, as is "0". A number too
    // large for long becomes the largest long, which the check against the lesson's length then
    // refuses.
    if (*end != '\0' || step < 1) return usage_error("--step needs a step number from 1");
    start.step = static_cast<std::size_t>(step);
  }
  if (!start.keys_path.empty()) {
    if (const std::optional<std::string> why = read_script_file(start.keys_path, start.script))
      return refused("cannot read " + start.keys_path + ": " + *why);
    // Checked now, while an error can still end the start with a message and a status.
    if (const std::optional<ScriptError> error = check_script(start.script))
      return refused(start.keys_path + ":" + std::to_string(error->line) + ":" + std::to_string(error->column) + ": " +
                     error->message);
  }
  if (!start.lesson_path.empty()) {
    std::string text;
    if (const std::optional<std::string> why = read_script_file(start.lesson_path, text, lesson_size_limit))
      return refused("cannot read " + start.lesson_path + ": " + *why);
    ParsedLesson parsed = parse_lesson(text);
    if (parsed.error)
      return refused(start.lesson_path + ":" + std::to_string(parsed.error->line) + ":" +
                     std::to_string(parsed.error->column) + ": " + parsed.error->message);
    start.lesson = std::move(parsed.lesson);
    // The step is 1 unless given, so a lesson without steps is refused here too. This precedes
    // bring_lesson_files, so that a wrong step number leaves the folder as it was.
    if (start.step > start.lesson.steps.size())
      return usage_error("the lesson has " + std::to_string(start.lesson.steps.size()) + " steps");
    if (const std::optional<std::string> why = bring_lesson_files(start.lesson, frame.keeper)) return refused(*why);
  }
  return 0;
}

void window_start_typing(WindowStart& start, Frame& frame) {
  if (!start.lesson_path.empty()) {
    // The callback keeps references to start and frame, so both must outlive the running lesson;
    // main holds them as statics. It does not return, since start_again replaces or ends the
    // process.
    start.running = std::make_unique<LessonInFrame>(
        frame, start.lesson, start.step, [&start, &frame](std::size_t steps) { start_again(start, frame, steps); });
    start.running->start();
  } else if (!start.keys_path.empty()) {
    frame_type_script_text(frame, start.script);
  }
}
