#pragma once
// The lab's command language, one command a line, the same on every surface:
//
//   wavelet NAME [both|decomposition|reconstruction]   both sides unless one is named
//   angles ALPHA BETA [both|decomposition|reconstruction]   the current side unless named
//   threshold hard|soft VALUE|universal [finest K] [to FILE]
//   signal FORMULA [N] [to FILE]
//   samples V,V,... [to FILE]
//   scale common|own
//   map smoothness|stopband|moments
//
// Words are separated by blanks; NAME is one of named_wavelets(); ALPHA and BETA
// are numbers in -pi .. pi; FILE is a name the rule book lets someone else's file
// take (foreign_file_name_problem).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/named_wavelets.h"
#include "engine/threshold.h"
#include "engine/wavelet_family.h"

enum class LabVerb : int8_t { wavelet, angles, threshold, signal, samples, scale, map };
// Which sides `wavelet` and `angles` set: the current one, both, or one named.
enum class LabSides : int8_t { current, both, decomposition, reconstruction };

struct LabCommand {
  LabVerb verb = LabVerb::scale;
  const NamedWavelet* wavelet = nullptr;
  LabSides sides = LabSides::current;
  double alpha = 0.0, beta = 0.0;  // for angles: as written
  ThresholdMode mode = ThresholdMode::hard;
  bool universal = false;
  double value = 0.0;      // a threshold typed, in orthonormal units
  int16_t finest = 0;      // 0: every level
  std::string formula;
  std::vector<double> samples;  // for samples: the values as written
  int formula_column = 0;  // where the formula starts in the command, from 1
  int16_t length = 312;
  bool common_scale = false;
  FamilyProperty property = FamilyProperty::smoothness;  // what the map shows
  std::string file;        // as typed, in capitals; the default when none was given
};

struct LabError {
  int column = 0;  // from 1; 0 when the text as a whole is at fault
  std::string message;
};

inline constexpr std::string_view threshold_file = "THRESH.TXT";
inline constexpr std::string_view formula_file = "FORMULA.TXT";
inline constexpr std::string_view drawn_file = "DRAWN.TXT";

// The longest command read: 312 samples written in full fit with room to spare,
// and a link's command of a million characters is refused before it is parsed,
// which would hold a page for a second.
inline constexpr std::size_t lab_command_longest = 10000;

// Columns count from `first_column` for the text's first character, so that a
// command inside a longer line (a script's {lab ...}) is placed in that line.
std::optional<LabCommand> parse_lab_command(std::string_view text, LabError& error, int first_column = 1);
// The command as parse_lab_command reads it back, in its shortest form.
std::string lab_command_text(const LabCommand& command);

// A few formulas to start from, for a page's examples.
std::span<const std::string_view> lab_formula_examples();
