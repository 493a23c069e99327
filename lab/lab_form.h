#pragma once
// The page's lab controls as forms: what each shows at the start, and the lab
// command its fields make, so that the command language stays here. Each command
// is read again as every surface reads one; a value typed that does not read is
// said with its column there.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lab/lab_command.h"

struct LabChoice {
  std::string_view word;   // in the command
  std::string_view label;  // for a menu
};

struct LabFormDefaults {
  std::span<const LabChoice> sides;   // a wavelet menu for each
  std::span<const LabChoice> modes;   // of threshold, the first chosen
  std::string_view value;             // a threshold to start from
  bool universal = true;
  std::string_view formula;           // of signal
  int length = 0;                     // samples of signal
  std::span<const LabChoice> scales;  // the first is the view's at the start
  std::span<const LabChoice> maps;    // what the view's map shows, the first at the start
  std::string_view drawn_file;        // where samples go
};
const LabFormDefaults& lab_form_defaults();

// `finest` 0 thresholds every level.
std::string lab_threshold_form(std::string_view mode, std::string_view value, bool universal, int finest);
// `length` as typed; none, or all the samples a signal holds, is the command's default.
std::string lab_signal_form(std::string_view formula, std::string_view length);
// Why the samples field's text is no length a signal may have (a count of 2, the
// fewest one level is made of, to 312), or nullopt; empty is the command's default.
std::optional<std::string> lab_length_problem(std::string_view length);
std::string lab_samples_form(std::span<const double> samples);
std::string lab_wavelet_form(std::string_view name, std::string_view side);
std::string lab_scale_form(std::string_view word);
std::string lab_map_form(std::string_view word);
// A point of the map as the command gives it, to every digit; `side` empty: the
// current one.
std::string lab_angles_form(double alpha, double beta, std::string_view side);
