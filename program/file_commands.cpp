/*
 * Moves signals and wavelet coefficients between text files and the two transform sides held in
 * AppState. Signals are read into the decomposition and written from the reconstruction, while
 * coefficients go the other way round, read into the reconstruction and written from the
 * decomposition. A read parses into a local structure first and changes the state only once that
 * has succeeded. A write gathers its values into the same kind of structure, which must pass
 * writable before it is formatted.
 */
#include "program/file_commands.h"

#include "program/file_prompt.h"
#include "files/coef_format.h"
#include "files/signal_format.h"
#include "state/app_state.h"

void read_input_signal(AppState& app) {
  const ScreenLayout& layout = app.layout;
  TransformSide& dec = app.decomposition;
  TypedName typed;
  std::string text;
  if (!take_file_name(layout, input_name_field, FileUse::read, typed) || !read_named_file(layout, typed, text)) return;
  SignalFileData data;
  FormatProblem problem;
  // The current level count takes part in the parse, since a signal file replaces the length but
  // leaves app.levels as it is.
  if (!parse_signal_file(text, app.levels, data, &problem)) {
    report_format_problem(layout, problem, "SAMPLES");
    return;
  }
  store_name(dec.signal_name, typed);
  if (data.signal_length != app.signal_length) {
    replace_pyramids(app, data.signal_length, app.levels);
    app.signal_length = data.signal_length;
  }
  // By now app.signal_length equals the file's length on either path, so it bounds both arrays.
  for (int16_t i = 0; i < app.signal_length; ++i) dec.signal[i] = data.samples[i];
  clear_input_after_samples(app);
}

void write_output_signal(AppState& app) {
  const ScreenLayout& layout = app.layout;
  TransformSide& rec = app.reconstruction;
  TypedName typed;
  if (!take_file_name(layout, output_name_field, FileUse::write, typed)) return;
  SignalFileData data;
  data.signal_length = app.signal_length;
  for (int16_t i = 0; i < app.signal_length; ++i) data.samples[i] = rec.signal[i];
  if (!writable(data)) {
    report_unwritable(layout, typed);
    return;
  }
  write_named_file(layout, typed, format_signal_file(data), rec.signal_name);
}

void read_coefficients(AppState& app) {
  const ScreenLayout& layout = app.layout;
  TransformSide& rec = app.reconstruction;
  TypedName typed;
  std::string text;
  if (!take_file_name(layout, coef_in_name_field, FileUse::read, typed) || !read_named_file(layout, typed, text)) return;
  CoefFileData data;
  FormatProblem problem;
  if (!parse_coef_file(text, data, &problem)) {
    report_format_problem(layout, problem, "VALUES");
    return;
  }
  store_name(rec.coef_name, typed);
  // A change in either number replaces the pyramids, even when the other stays the same.
  if (data.signal_length != app.signal_length || data.levels != app.levels) {
    replace_pyramids(app, data.signal_length, data.levels);
    app.signal_length = data.signal_length;
    app.levels = data.levels;
    // Samples of the longer input would otherwise enter the next decomposition.
    clear_input_after_samples(app);
  }
  rec.alpha = data.alpha;
  rec.beta = data.beta;
  const int16_t n = app.signal_length;
  const int16_t levels = app.levels;
  // Taken after any replace_pyramids call, so that it points into the pyramid now in use.
  LevelBands* bands = rec.pyramid.bands;
  for (int16_t i = 0; i < levels; ++i) {
    for (int16_t j = 0; j < band_entries(n, i); ++j) bands[i].detail[j] = data.detail[i][j];
  }
  // Only the deepest level's approximation is in the file: with 3 levels, details fill bands[0] to
  // bands[2] and the approximation goes to bands[2] alone. The index needs at least one level.
  for (int16_t j = 0; j < band_entries(n, levels - 1); ++j) {
    bands[levels - 1].approximation[j] = data.approximation[j];
  }
  // Must follow the storing of alpha and beta, so that the side is redesigned with the file's
  // values.
  redesign_side(app, rec);
}

void write_coefficients(AppState& app) {
  const ScreenLayout& layout = app.layout;
  TransformSide& dec = app.decomposition;
  TypedName typed;
  if (!take_file_name(layout, coef_out_name_field, FileUse::write, typed)) return;
  const int16_t n = app.signal_length;
  const int16_t levels = app.levels;
  CoefFileData data;
  data.signal_length = n;
  data.levels = levels;
  data.alpha = dec.alpha;
  data.beta = dec.beta;
  const LevelBands* bands = dec.pyramid.bands;
  for (int16_t i = 0; i < levels; ++i) {
    for (int16_t j = 0; j < band_entries(n, i); ++j) data.detail[i][j] = bands[i].detail[j];
  }
  // The approximations of the levels above the last are left out of the file.
  for (int16_t j = 0; j < band_entries(n, levels - 1); ++j) {
    data.approximation[j] = bands[levels - 1].approximation[j];
  }
  if (!writable(data)) {
    report_unwritable(layout, typed);
    return;
  }
  write_named_file(layout, typed, format_coef_file(data), dec.coef_name);
}
