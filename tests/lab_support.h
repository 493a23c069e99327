#pragma once
// Running the program with lab commands through the frame's runner, as every
// front end does, and asking
// PyWavelets and NumPy for the figures to compare with.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/key_script.h"
#include "platform/keys.h"
#include "program/program.h"
#include "python_reference.h"

struct LabScriptRun {
  std::vector<std::string> messages;  // each lab command's
  int status = -1;
};

// Runs `script` ({lab ...} steps included) from the start; when it has run out,
// `at_end` is shown the state the program waits in, and Esc ends the program.
inline LabScriptRun run_lab_script(const std::string& script, const std::function<void(const AppState&)>& at_end) {
  LabScriptRun run;
  headless_install(adapter_vga);
  Frame frame;
  frame_install(frame);
  frame.hooks.lab_ran = [&](const ScriptStep&, const LabOutcome& outcome) { run.messages.push_back(outcome.message); };
  const std::optional<ScriptError> error = frame_type_script(frame, script);
  EXPECT_FALSE(error) << error->message;
  bool ended = false;
  headless_on_queue_empty([&] {
    if (!ended && frame.waiting && at_end) at_end(*frame.waiting);
    ended = true;
    headless_queue_key(key_esc);
  });
  run.status = program_main(frame_watch(frame, {}));
  return run;
}

// Lines of numbers from tests/lab_reference.py, each under its first word.
struct Reference {
  std::vector<std::pair<std::string, std::vector<double>>> lines;
  const std::vector<double>& operator[](const std::string& word) const {
    for (const auto& [w, values] : lines)
      if (w == word) return values;
    static const std::vector<double> none;
    ADD_FAILURE() << "the reference has no line " << word;
    return none;
  }
};

inline Reference lab_reference(const std::string& arguments) {
  const std::string out = run_python_reference("lab_reference.py " + arguments);
  Reference r;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    // "detail 2 ..." is filed as "detail2".
    if (word == "detail") {
      std::string level;
      words >> level;
      word += level;
    }
    r.lines.emplace_back(word, std::vector<double>());
    for (double v; words >> v;) r.lines.back().second.push_back(v);
  }
  return r;
}
