#pragma once
// What a lab command does, worked out from the program's state between two
// commands: the files it writes and then the keys it types, exactly as a user
// could. It never changes the state itself.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/lab_command.h"
#include "state/app_state.h"

struct LabFile {
  std::string name;  // as typed into the program's name field
  std::string text;
};

struct LabPlan {
  std::vector<LabFile> files;  // written first
  std::vector<uint16_t> keys;  // then typed
  std::optional<bool> common_scale;  // set: the wavelet view's graphs change scale
  std::optional<FamilyProperty> map_property;  // set: the wavelet view's map shows this
  // What the lab tells the user, such as how many coefficients it kept, and
  // whether the two sides' wavelets differ once the keys are typed.
  std::string note;
  std::string error;  // not empty: nothing is written or typed
};

LabPlan plan_lab_command(const LabCommand& command, const AppState& app);

// Writes the plan's files in the current folder as the program writes its own;
// false with the name and why when one could not be stored.
bool write_lab_files(const LabPlan& plan, std::string& problem);
