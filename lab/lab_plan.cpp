#include "lab/lab_plan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/named_wavelets.h"
#include "engine/threshold.h"
#include "engine/wavelet.h"
#include "files/coef_format.h"
#include "files/name_resolve.h"
#include "files/safe_write.h"
#include "files/signal_format.h"
#include "lab/angle_text.h"
#include "lab/formula.h"
#include "lab/threshold_file.h"
#include "platform/keys.h"
#include "program/field_rules.h"
#include "program/number_text.h"

namespace {

void type_text(const std::string& text, std::vector<uint16_t>& keys) {
  // A character without a key is skipped, so the text should hold only what the program's fields
  // can be typed with.
  for (char c : text)
    if (const auto key = key_for_char(c)) keys.push_back(*key);
}

// A letter's command, then the value and Enter.
void type_field(char command, const std::string& value, std::vector<uint16_t>& keys) {
  // The key is taken without a test: command must be a character that key_for_char knows.
  keys.push_back(*key_for_char(command));
  type_text(value, keys);
  keys.push_back(key_enter);
}

// The two sides' angles once the plan's keys are typed, as the program will hold them.
struct SidesAfter {
  WaveletAngles decomposition, reconstruction;
  WaveletAngles& of(Side side) { return side == Side::decomposition ? decomposition : reconstruction; }
};

// The side named: the current one's name when none was.
std::string sides_phrase(LabSides sides, Side current) {
  // The current side is turned into a named one first, so the empty phrase at index 0 is not
  // reached. The phrases stand in the order of LabSides and have to change with it.
  if (sides == LabSides::current)
    sides = current == Side::decomposition ? LabSides::decomposition : LabSides::reconstruction;
  const char* const phrases[] = {"", "BOTH SIDES", "THE DECOMPOSITION SIDE", "THE RECONSTRUCTION SIDE"};
  return phrases[static_cast<int>(sides)];
}

// A and B typed on the current side, both, or the one named; another side is
// reached with T and left again, so the current side stays.
void plan_typed_angles(const std::string& what, const std::string& alpha, const std::string& beta, LabSides sides,
                       const AppState& app, LabPlan& plan, SidesAfter& after) {
  const uint16_t toggle = *key_for_char('T');
  // Both sides start with the current one, so a single T reaches the other and a second returns.
  // From the decomposition side, both gives A, B, T, A, B, T, and reconstruction alone gives T, A,
  // B, T.
  const Side first = sides == LabSides::reconstruction ? Side::reconstruction
                     : sides == LabSides::decomposition ? Side::decomposition
                                                         : app.side;
  // Read back from the text that is typed, not taken from the command's numbers, so that the
  // comparison of the sides sees the digits the program will get.
  const WaveletAngles typed{read_decimal(alpha.c_str()), read_decimal(beta.c_str())};
  // Comes before A because it brings the program to where A is accepted on the side wanted; the
  // first T of a side that is not current comes from here.
  keys_to_allow(app, *key_for_char('A'), first, plan.keys);
  type_field('A', alpha, plan.keys);
  type_field('B', beta, plan.keys);
  after.of(first) = typed;
  if (sides == LabSides::both) {
    plan.keys.push_back(toggle);
    type_field('A', alpha, plan.keys);
    type_field('B', beta, plan.keys);
    after.of(first == Side::decomposition ? Side::reconstruction : Side::decomposition) = typed;
  }
  // Undoes the one switch made above. With both, that was the T between the two pairs; with one
  // side named, it was the T needed to reach it. If neither happened, no T is added, since it
  // would leave the user on the wrong side.
  if (sides == LabSides::both || first != app.side) plan.keys.push_back(toggle);
  plan.note = what + " ON " + sides_phrase(sides, app.side) + ": ALPHA " + alpha + ", BETA " + beta;
  // The cast to unsigned char is needed because toupper is undefined for a negative char.
  for (char& ch : plan.note) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

void plan_wavelet(const LabCommand& c, const AppState& app, LabPlan& plan, SidesAfter& after) {
  const TypedWavelet typed = typed_named_wavelet(*c.wavelet);
  plan_typed_angles("WAVELET " + std::string(c.wavelet->name), typed.alpha, typed.beta, c.sides, app, plan, after);
}

void plan_angles(const LabCommand& c, const AppState& app, LabPlan& plan, SidesAfter& after) {
  plan_typed_angles("ANGLES", angle_text(c.alpha), angle_text(c.beta), c.sides, app, plan, after);
}

// Angles a rounding apart (pi and -pi, or an angle and its 15 digits in a
// file) design the same wavelet: only a difference that E could show counts.
bool wavelets_differ(const SidesAfter& after) {
  double d[6], r[6];
  design_wavelet(after.decomposition.alpha, after.decomposition.beta, d);
  design_wavelet(after.reconstruction.alpha, after.reconstruction.beta, r);
  for (int k = 0; k < 6; ++k)
    if (std::fabs(d[k] - r[k]) > 1e-12) return true;
  return false;
}

std::string map_note(FamilyProperty property) {
  switch (property) {
    case FamilyProperty::smoothness: return "THE MAP SHOWS EACH WAVELET'S SMOOTHNESS";
    case FamilyProperty::stopband: return "THE MAP SHOWS EACH WAVELET'S STOPBAND ENERGY";
    case FamilyProperty::moments: return "THE MAP SHOWS EACH WAVELET'S DISTANCE TO TWO VANISHING MOMENTS";
  }
  return {};
}

std::string figure(double v) {
  // Four significant digits, for the note only: 0.0512345 shows as 0.05123. The file is made from
  // the full values.
  char text[32];
  std::snprintf(text, sizeof text, "%.4G", v);
  return text;
}

// A file I or R would refuse is not written: the program's own writers refuse
// the same values.
bool finite_or_refused(const std::string& file, int not_finite, const std::string& what, LabPlan& plan) {
  if (not_finite == 0) return true;
  plan.error = what + " OVERFLOWS: " + std::to_string(not_finite) + (not_finite == 1 ? " VALUE" : " VALUES") +
               " OF " + file + " WOULD BE NO FINITE NUMBER; NOTHING IS WRITTEN";
  return false;
}

void plan_threshold(const LabCommand& c, const AppState& app, LabPlan& plan) {
  const Pyramid& from = app.decomposition.pyramid;
  const int16_t n = app.signal_length, levels = app.levels;
  // A pyramid of nothing but zeros is taken as one that E has not filled yet. One nonzero value,
  // in a detail level or the coarsest approximation, is enough to go on. levels must be at least
  // 1, as the coarsest approximation is at levels - 1.
  bool any = false;
  for (int16_t i = 0; i < levels; ++i)
    for (double v : from.detail(i)) any = any || v != 0.0;
  for (double v : from.approximation(static_cast<int16_t>(levels - 1))) any = any || v != 0.0;
  if (!any) {
    plan.error = "THE DECOMPOSITION SIDE HOLDS NO COEFFICIENTS: PRESS E THERE FIRST";
    return;
  }
  auto data = std::make_unique<CoefFileData>();
  data->signal_length = n;
  data->levels = levels;
  // R designs the reconstruction side from the file's angles: its own keep it as it is.
  data->alpha = app.reconstruction.alpha;
  data->beta = app.reconstruction.beta;
  for (int16_t i = 0; i < levels; ++i) {
    const std::span<const double> detail = from.detail(i);
    std::copy(detail.begin(), detail.end(), data->detail[i]);
  }
  const std::span<const double> coarsest = from.approximation(static_cast<int16_t>(levels - 1));
  std::copy(coarsest.begin(), coarsest.end(), data->approximation);
  // Works on the copy, so the pyramid in the state keeps its values until the program itself reads
  // the file. The note takes the threshold from the result, not from c.value, because a universal
  // one is not typed.
  const ThresholdResult result = threshold_coef_data(*data, {c.mode, c.universal, c.value, c.finest});
  const std::string what = std::string(c.mode == ThresholdMode::hard ? "HARD" : "SOFT") + " THRESHOLD " + figure(result.value);
  // Checked after thresholding, on the very values to be written, and before the file or a key
  // enters the plan.
  if (!finite_or_refused(c.file, values_not_finite(*data), what, plan)) return;
  plan.files.push_back({c.file, format_coef_file(*data)});

  keys_to_allow(app, *key_for_char('R'), std::nullopt, plan.keys);
  type_field('R', c.file, plan.keys);
  plan.note = what + ": KEPT " + std::to_string(result.kept) + " OF " + std::to_string(result.entries) + " DETAIL COEFFICIENTS IN " +
              c.file + "; E REBUILDS FROM THEM";
}

// A signal file the program then reads with I on the decomposition side.
void plan_signal_file(const std::vector<double>& samples, const std::string& file, const AppState& app, LabPlan& plan) {
  const auto length = static_cast<int16_t>(samples.size());
  // Each level halves the signal, so n levels need 2 to the power n samples: with 5 levels, 32
  // pass and 31 are refused. Callers must pass no more samples than data->samples holds.
  if (length < (1 << app.levels)) {
    plan.error = std::to_string(length) + " SAMPLES ARE TOO FEW FOR " + std::to_string(app.levels) +
                 " LEVELS: LOWER L FIRST";
    return;
  }
  auto data = std::make_unique<SignalFileData>();
  data->signal_length = length;
  std::copy(samples.begin(), samples.end(), data->samples);
  plan.files.push_back({file, format_signal_file(*data)});
  keys_to_allow(app, *key_for_char('I'), std::nullopt, plan.keys);
  type_field('I', file, plan.keys);
  plan.note = std::to_string(length) + " SAMPLES IN " + file;
}

void plan_signal(const LabCommand& c, const AppState& app, LabPlan& plan) {
  // The formula's own column goes along so that an error is placed in the whole command: with the
  // formula at column 8, its third character is column 10.
  const SampledSignal s = sample_formula(c.formula, c.length, c.formula_column);
  if (s.error) {
    plan.error = s.error->column > 0 ? "COLUMN " + std::to_string(s.error->column) + ": " + s.error->message
                                     : s.error->message;
    return;
  }
  plan_signal_file(s.samples, c.file, app, plan);
}

}  // namespace

LabPlan plan_lab_command(const LabCommand& command, const AppState& app) {
  LabPlan plan;
  // Only A and B change a side's angles: R reads a threshold file's, which are
  // the reconstruction side's own.
  SidesAfter after{{app.decomposition.alpha, app.decomposition.beta}, {app.reconstruction.alpha, app.reconstruction.beta}};
  switch (command.verb) {
    case LabVerb::wavelet: plan_wavelet(command, app, plan, after); break;
    case LabVerb::angles: plan_angles(command, app, plan, after); break;
    case LabVerb::threshold: plan_threshold(command, app, plan); break;
    case LabVerb::signal: plan_signal(command, app, plan); break;
    case LabVerb::samples: plan_signal_file(command.samples, command.file, app, plan); break;
    case LabVerb::scale:
      plan.common_scale = command.common_scale;
      plan.note = command.common_scale ? "THE VIEW'S GRAPHS SHARE ONE SCALE" : "EACH OF THE VIEW'S GRAPHS HAS ITS OWN SCALE";
      break;
    case LabVerb::map:
      plan.map_property = command.property;
      plan.note = map_note(command.property);
      break;
  }
  // The one place where an error empties the plan, so a planner may set it and return at any
  // point. The scale and map settings need no clearing, as the cases that set them cannot fail.
  if (!plan.error.empty()) {
    plan.files.clear();
    plan.keys.clear();
    plan.note.clear();
    return plan;
  }
  // Added for every verb, scale and map included, so it must follow the switch, where the planners
  // assign the note afresh.
  if (wavelets_differ(after)) plan.note += "; SIDES DIFFER: E REBUILDS WITH ANOTHER WAVELET";
  return plan;
}

bool write_lab_files(const LabPlan& plan, std::string& problem) {
  for (const LabFile& f : plan.files) {
    // The file goes to the resolved name, while the message gives the name as typed. The loop
    // stops at the first failure and leaves earlier files in place; the plans made above hold one
    // file at most.
    const FileStatus status = write_file_safely(resolve_name(f.name), f.text);
    if (status != FileStatus::done) {
      problem = "CANNOT WRITE " + f.name;
      return false;
    }
  }
  return true;
}
