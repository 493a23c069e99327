#pragma once
// What must hold of the program's state between any two keys, checked the same way
// by the key-storm soak and by the fuzz targets. Every check returns an empty text
// when it holds and a description of the first fault otherwise. Nothing here uses
// the test framework, so the fuzz targets link it too.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"

// A copy of everything a command may change; doubles compare bit for bit.
struct StateSnapshot {
  Side side;
  int16_t signal_length, levels, help_page, top_level;
  bool table_active;
  double signal_mse;
  bool quit_requested;
  struct SideValues {
    double alpha, beta;
    std::vector<double> signal;   // all entries, tail included
    std::vector<double> pyramid;  // every array of every level, as allocated
    std::string signal_name, coef_name;
  } decomposition, reconstruction;
};

StateSnapshot take_snapshot(const AppState& app);
// The same into `into`, reusing its storage.
void take_snapshot(const AppState& app, StateSnapshot& into);
// The first field in which the two differ, or empty.
std::string snapshot_difference(const StateSnapshot& a, const StateSnapshot& b);
// The bit pattern of a value, so that a change from NaN to NaN or from 0.0 to -0.0
// counts as a change and never as equality.
bool same_value(double a, double b);

// The invariants of the state record, of the table's storage and of the screen.
std::string check_invariants(const AppState& app);
// What one key may change: fields only by the keys that own them, angles typed by
// A and B only within -pi..pi, and nothing at all when the key was refused (its
// log is one beep or the double beep).
std::string check_step(const StateSnapshot& before, const StateSnapshot& after, uint16_t key, std::string_view key_log);

// A directory made for one run and removed with it; while it lives it is the
// current directory, so every file name typed without a slash stays inside it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  // Empties it and writes the files a session starts with: signal and coefficient
  // files of several shapes under the names 1 to 8, and a directory 9. Nothing is
  // written when nothing changed since the last reset.
  void reset() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, previous_;
  // Tells of every change to the directory and to 9, so that most resets need not
  // even read the files back; -1 where no watch could be set.
  int watch_ = -1;
  mutable bool unchanged_ = false;  // since the last reset, as far as the watch tells
};

// `app` started afresh on the headless Hercules screen, whose margins beside
// the viewport show any drawing that escapes it.
void start_program(AppState& app);

// Types `keys` into a freshly started program (the directory reset first), checking
// the invariants and the step after every key the command loop takes. A trailing
// Esc ends any entry still open; should an entry field still find the queue empty,
// the run aborts. Esc that ends the command loop is taken as a key that changes
// nothing, and the keys after it go on. `progress`, when given, holds the index of
// the key being handled, so that a crash still tells where it happened. Returns
// empty, or the fault with the index of the key it followed.
std::string run_checked_keys(const ScratchDirectory& directory, std::span<const uint16_t> keys,
                             std::size_t* failed_at = nullptr, volatile std::size_t* progress = nullptr);

// Under LeakSanitizer, whether memory has leaked by now; elsewhere false.
bool memory_leaked();

// The keys as a key script, as the key_handler fuzz target reads it; wavedemo-play
// reads it too unless it holds a raw key word such as {0x00E9}.
std::string key_script_text(std::span<const uint16_t> keys);
