// A storm of random keys through the whole program, every key checked. The keys
// come from a seed, so a failure can be run again: WAVEDEMO_SOAK_SEED and
// WAVEDEMO_SOAK_KEYS choose another seed or length.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "state_invariants.h"

namespace {

using Clock = std::chrono::steady_clock;

// About ten seconds under the sanitizers, three in the release build.
constexpr std::size_t default_keys = 100000;
constexpr uint32_t default_seed = 20250611;
constexpr auto minimising_budget = std::chrono::seconds(60);

struct WeightedKey {
  uint16_t key;
  int weight;
};

// Single keys: mostly the commands, digits, Enter, Esc and the arrows, and a few
// keys without a command.
std::vector<WeightedKey> single_keys() {
  std::vector<WeightedKey> alphabet;
  for (const char c : std::string("ABCEILMOPRTVWZ")) {
    alphabet.push_back({*key_for_char(c), 4});
    alphabet.push_back({*key_for_char(static_cast<char>(c + 32)), 1});
  }
  for (char c = '0'; c <= '9'; ++c) alphabet.push_back({*key_for_char(c), 2});
  for (const char c : std::string(".-+ eDXQN")) alphabet.push_back({*key_for_char(c), 1});
  for (const WeightedKey k : {WeightedKey{key_enter, 10}, {key_esc, 5}, {key_f1, 4}, {key_pgup, 4}, {key_pgdn, 4},
                              {key_up, 3}, {key_down, 3}, {key_backspace, 2}, {key_left, 1}, {key_right, 1},
                              {key_home, 1}, {key_tab, 1}, {0x00E9, 1}}) {
    alphabet.push_back(k);
  }
  alphabet.push_back({key_ctrl('E'), 1});
  alphabet.push_back({key_alt('E'), 1});
  return alphabet;
}

// The generator's raw output is fixed by the standard, unlike its distributions,
// so the same seed gives the same keys everywhere.
class Storm {
 public:
  explicit Storm(uint32_t seed) : random_(seed), alphabet_(single_keys()) {
    for (const WeightedKey& k : alphabet_) total_ += k.weight;
  }

  // Single keys, and as often a command that takes a value followed by a likely
  // entry, so that the storm also reaches the states behind successful entries.
  std::vector<uint16_t> keys(std::size_t count) {
    std::vector<uint16_t> keys;
    while (keys.size() < count) {
      if (below(2) == 0) {
        keys.push_back(single_key());
      } else {
        add_command_with_entry(keys);
      }
    }
    keys.resize(count);
    return keys;
  }

 private:
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(random_() % n); }
  template <std::size_t size>
  const char* pick(const char* const (&texts)[size]) { return texts[below(size)]; }

  uint16_t single_key() {
    uint32_t at = below(total_);
    for (const WeightedKey& k : alphabet_) {
      if (at < static_cast<uint32_t>(k.weight)) return k.key;
      at -= k.weight;
    }
    return key_enter;
  }

  void add_command_with_entry(std::vector<uint16_t>& keys) {
    static constexpr const char* angles[] = {"0.5", "-1.25", "3.14159265358979", "-3.1415926535898", "1E-3", "2",
                                             "-", "9E999", ".", "0.7", "3.2", "1.5XYZ"};
    static constexpr const char* counts[] = {"1", "2", "3", "4", "5", "6", "0", "7", "9", "-", "X"};
    // The files a session starts with are mostly read, seldom written over.
    static constexpr const char* read_names[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "SIG", "COF"};
    static constexpr const char* write_names[] = {"A", "B", "SIG", "COF", "4"};
    const char command = "ABLPIORW"[below(8)];
    const char* text = command == 'A' || command == 'B'   ? pick(angles)
                       : command == 'L' || command == 'P' ? pick(counts)
                       : command == 'I' || command == 'R' ? pick(read_names)
                                                          : pick(write_names);
    keys.push_back(*key_for_char(below(4) == 0 ? static_cast<char>(command + 32) : command));
    for (const char* c = text; *c != '\0'; ++c) keys.push_back(*key_for_char(*c));
    keys.push_back(below(8) == 0 ? key_esc : key_enter);
  }

  std::mt19937 random_;
  std::vector<WeightedKey> alphabet_;
  uint32_t total_ = 0;
};

struct Trial {
  bool failed = false;
  std::size_t failed_at = 0;
  std::string fault;
};

// What the child leaves for the parent, in memory both share.
struct ChildReport {
  std::size_t progress;
  std::size_t failed_at;
  char fault[512];
};

// Each run is a child process, so that a sanitizer's abort still lets the parent
// say which key it was and go on to shorten the keys.
// A quiet child's sanitizer reports go nowhere; they would repeat the first one.
Trial run_in_child(const ScratchDirectory& directory, const std::vector<uint16_t>& keys, bool quiet = false) {
  void* shared = mmap(nullptr, sizeof(ChildReport), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return {true, 0, "no shared memory for the child"};
  auto* report = new (shared) ChildReport{};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (quiet) {
      const int nowhere = open("/dev/null", O_WRONLY);
      if (nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    }
    const std::string fault = run_checked_keys(directory, keys, &report->failed_at, &report->progress);
    int status = 0;
    if (!fault.empty()) {
      std::snprintf(report->fault, sizeof report->fault, "%s", fault.c_str());
      status = 1;
    }
    if (status == 0 && memory_leaked()) {
      std::snprintf(report->fault, sizeof report->fault, "memory leaked");
      report->failed_at = keys.size();
      status = 1;
    }
    std::fflush(nullptr);
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Trial trial;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    trial.failed = false;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
    trial = {true, report->failed_at, report->fault};
  } else {
    const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                : "status " + std::to_string(WEXITSTATUS(status));
    trial = {true, report->progress, "crashed (" + how + ") in key " + std::to_string(report->progress)};
  }
  munmap(shared, sizeof(ChildReport));
  return trial;
}

// The fault's key ends the shortest failing prefix, as every key is checked; a
// fault that only shows at the end (a leak) is narrowed by halving the length.
// Then single keys and runs of keys are left out while the run still fails, for
// as long as the budget lasts.
std::vector<uint16_t> shortest_failing(const ScratchDirectory& directory, const std::vector<uint16_t>& keys,
                                       const Trial& first) {
  const auto fails = [&](const std::vector<uint16_t>& candidate) { return run_in_child(directory, candidate, true).failed; };
  std::vector<uint16_t> failing(keys.begin(), keys.begin() + std::min(first.failed_at + 1, keys.size()));
  if (!fails(failing)) {
    std::size_t passing = 0, known_failing = keys.size();
    while (known_failing - passing > 1) {
      const std::size_t middle = passing + (known_failing - passing) / 2;
      const std::vector<uint16_t> prefix(keys.begin(), keys.begin() + middle);
      (fails(prefix) ? known_failing : passing) = middle;
    }
    failing.assign(keys.begin(), keys.begin() + known_failing);
  }
  const auto deadline = Clock::now() + minimising_budget;
  for (std::size_t run = std::max<std::size_t>(failing.size() / 2, 1); run >= 1; run /= 2) {
    for (std::size_t at = 0; at < failing.size() && Clock::now() < deadline;) {
      std::vector<uint16_t> candidate(failing.begin(), failing.begin() + at);
      candidate.insert(candidate.end(), failing.begin() + std::min(at + run, failing.size()), failing.end());
      if (fails(candidate)) {
        failing = std::move(candidate);
      } else {
        at += run;
      }
    }
  }
  return failing;
}

std::size_t from_environment(const char* name, std::size_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(KeyStorm, EveryKeyKeepsTheStateSound) {
  const auto seed = static_cast<uint32_t>(from_environment("WAVEDEMO_SOAK_SEED", default_seed));
  const std::size_t count = from_environment("WAVEDEMO_SOAK_KEYS", default_keys);
  const ScratchDirectory directory;
  const std::vector<uint16_t> keys = Storm(seed).keys(count);

  const auto start = Clock::now();
  const Trial trial = run_in_child(directory, keys);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("key storm: %zu keys from seed %u in %.1f s (%.0f keys/s)\n", count, seed, seconds, static_cast<double>(count) / seconds);
  if (!trial.failed) return;

  const std::vector<uint16_t> shortest = shortest_failing(directory, keys, trial);
  const Trial again = run_in_child(directory, shortest);
  ADD_FAILURE() << "seed " << seed << ", " << count << " keys: " << trial.fault << "\nshortest failing keys found ("
                << shortest.size() << "), failing with: " << again.fault
                << "\n(a reproducer for fuzz/corpus/key_handler)\n"
                << key_script_text(shortest);
}

}  // namespace
