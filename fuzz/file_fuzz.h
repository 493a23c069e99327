#pragma once
// What the two file targets share: the program started once on the headless
// screen in a scratch directory, the input stored there as the file IN and its
// name typed into the command's entry field, and a reading of the input's tokens
// that does not go through the program's reader.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "program/view_commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "state_invariants.h"

inline void fail(const std::string& what) {
  std::fprintf(stderr, "wavedemo fuzz: %s\n", what.c_str());
  std::abort();
}

inline void expect(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

// The input as the file at `path`, without a stream and its buffer.
inline void store_input(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  expect(fd >= 0, "cannot store the input");
  for (std::size_t at = 0; at < size;) {
    const ssize_t put = write(fd, data + at, size - at);
    expect(put > 0, "cannot store the input");
    at += static_cast<std::size_t>(put);
  }
  close(fd);
}

// The scratch directory and the screen live for the whole fuzzing run. Each input
// starts from a fresh record with the start values and the parameters shown, a depth that varies with the input, so
// that files too short for it are met, and a decomposed signal, so that a pyramid
// left in place shows; the command's entry field is given the name IN.
inline void start_file_case(AppState& app, const uint8_t* data, std::size_t size) {
  static const ScratchDirectory directory;
  static const ScreenLayout layout = [] {
    AppState first;
    start_program(first);
    headless_on_queue_empty([] { fail("the entry field found the key queue empty"); });
    return first.layout;
  }();
  store_input(directory.path() / "IN", data, size);
  app.layout = layout;
  init_state(app);
  app.help_page = 0;
  const auto levels = static_cast<int16_t>(1 + size % max_levels);
  replace_pyramids(app, app.signal_length, levels);
  app.levels = levels;
  execute_transform(app);
  headless_queue_text("IN");
  headless_queue_key(key_enter);
  headless_clear_log();
}

// After the command: the name was taken, a refusal said so and changed nothing,
// and the state is sound. True when the file was read.
inline bool finish_file_case(const AppState& app, const char* stored_name, const StateSnapshot& before) {
  expect(headless_queued() == 0 && machine().keys.empty(), "the entry field left keys unread");
  const bool accepted = std::string(stored_name) == "IN";
  const bool reported = headless_log().find("\"CANNOT READ THIS FILE         \"") != std::string::npos;
  expect(accepted != reported, accepted ? "an accepted file was reported" : "a refused file was not reported");
  const std::string fault = check_invariants(app);
  expect(fault.empty(), fault);
  if (!accepted) {
    const std::string changed = snapshot_difference(before, take_snapshot(app));
    expect(changed.empty(), "a refused file changed " + changed);
  }
  return accepted;
}

// The input split at white space, as the file formats separate their numbers.
inline std::vector<std::string> tokens_of(const uint8_t* data, std::size_t size) {
  const auto blank = [](uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < size;) {
    if (blank(data[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < size && !blank(data[i])) ++i;
    tokens.emplace_back(reinterpret_cast<const char*>(data) + start, i - start);
  }
  return tokens;
}

// Each value read must be the one its token gives.
inline void expect_read_as(const std::vector<std::string>& tokens, std::size_t& at, const double* values,
                           int count, const char* what) {
  for (int i = 0; i < count; ++i, ++at) {
    expect(at < tokens.size(), std::string(what) + " read past the end of the file");
    double expected = std::strtod(tokens[at].c_str(), nullptr);
    // Beyond the largest double only by the rounding of its last digit, a token
    // reads as the largest double.
    if (std::isinf(expected)) expected = std::copysign(std::numeric_limits<double>::max(), expected);
    expect(same_value(values[i], expected), std::string(what) + " " + std::to_string(i) + " is not its token " + tokens[at]);
    expect(std::isfinite(values[i]), std::string(what) + " is not finite");
  }
}

// Runs a file command with `name` typed into its entry field; true unless it
// reported a failure.
inline bool run_named(AppState& app, void (*command)(AppState&), const char* name) {
  headless_clear_log();
  headless_queue_text(name);
  headless_queue_key(key_enter);
  command(app);
  expect(headless_queued() == 0 && machine().keys.empty(), "the entry field left keys unread");
  return headless_log().find("\"CANNOT ") == std::string::npos;
}

// A write command stores values that are all finite numbers and refuses any
// other; true when it stored them.
inline bool write_if_finite(AppState& app, void (*command)(AppState&), const std::vector<double>& values) {
  bool finite = true;
  for (double v : values) finite = finite && std::isfinite(v);
  const bool written = run_named(app, command, "OUT");
  expect(written == finite, written ? "values that are no numbers were written" : "finite values were not written");
  return written;
}

// What a write command stored comes back through its read command: every value
// finite, and equal to what was written to the 15 significant digits printed.
inline void expect_read_back(const std::vector<double>& written, const double* read, const char* what) {
  for (std::size_t i = 0; i < written.size(); ++i) {
    expect(std::isfinite(written[i]), std::string(what) + " that is no number was written");
    expect(std::fabs(read[i] - written[i]) <= std::fabs(written[i]) * 1e-14,
           std::string(what) + " " + std::to_string(i) + " did not read back");
  }
}
