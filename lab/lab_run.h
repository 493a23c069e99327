#pragma once
// One lab command from its text to what a front end does with it: the files are
// written here; the keys, and the view's scale and map, are the front end's to
// hand on.
// Every surface (wavedemo-play, the window's LAB> line, the page) runs its
// commands through this.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/wavelet_family.h"
#include "lab/lab_plan.h"
#include "state/app_state.h"

struct LabOutcome {
  bool done = false;                 // false: nothing was written, nothing is to be typed
  std::vector<uint16_t> keys;        // to be typed, in order, as a user would
  std::vector<LabFile> files;        // written, before the keys
  std::optional<bool> common_scale;  // set: the wavelet view's graphs change scale
  std::optional<FamilyProperty> map_property;  // set: the wavelet view's map shows this
  std::string message;               // what to tell the user: the note, or why not
};

// Asked before each file is written, with its name as typed and its text: why it
// may not be (then nothing is written), or nullopt.
using LabMayWrite = std::function<std::optional<std::string>(const std::string& name, std::string_view text)>;

// `app` must be the state between two commands, with no value being typed.
LabOutcome run_lab_command(std::string_view text, const AppState& app, const LabMayWrite& may_write = {});

// A lab command that a script (or the window's LAB> line) hands over where the
// program waits: `waiting` is the state the machine's idle hook showed last, null
// before the first. While a value is being typed nothing is run: the command
// waits for the program's next command, which the keys of the entry come first.
LabOutcome run_lab_step(std::string_view text, const AppState* waiting, const LabMayWrite& may_write = {});
