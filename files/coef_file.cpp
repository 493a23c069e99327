/*
 * Moves coefficients between the program's pyramids and a named file, with CoefFileData as the
 * stage between. Writing takes the decomposition side and reading fills the reconstruction side.
 * In both directions the data is checked before anything is handed on, so a refused text leaves
 * the caller's name, sizes, angles and pyramid as they were.
 */
#include "files/coef_file.h"

#include "appstate/app_state.h"
#include "display/screen_setup.h"
#include "files/coef_format.h"
#include "files/file_command.h"

void write_coef_file(char* name, int16_t signal_length, int16_t levels, double alpha, double beta) {
  TypedName typed;
  if (!take_file_name(392, layout.panel_row[3], typed)) return;
  CoefFileData data;
  data.signal_length = signal_length;
  data.levels = levels;
  data.alpha = alpha;
  data.beta = beta;
  const LevelBands* bands = app.decomposition.pyramid.bands;
  for (int16_t i = 0; i < levels; ++i) {
    for (int16_t j = 0; j < band_entries(signal_length, i); ++j) data.detail[i][j] = bands[i].detail[j];
  }
  for (int16_t j = 0; j < band_entries(signal_length, levels - 1); ++j) {
    data.approximation[j] = bands[levels - 1].approximation[j];
  }
  // Comes before the write, so a value that is not finite never reaches write_named_file.
  if (!writable(data)) {
    report_file_problem(FileStatus::cannot_write);
    return;
  }
  write_named_file(typed, format_coef_file(data), name);
}

void read_coef_file(char* name, int16_t& signal_length, int16_t& levels, double& alpha,
                    double& beta) {
  TypedName typed;
  std::string text;
  if (!take_file_name(384, layout.panel_row[3], typed) || !read_named_file(typed, text)) return;
  CoefFileData data;
  if (!parse_coef_file(text, data)) {
    report_file_problem(FileStatus::cannot_read);
    return;
  }
  store_name(name, typed);
  // Equal sizes keep the present pyramids. After this block signal_length and levels match the
  // file either way, and the loops below depend on that; bands is fetched only once any
  // replacement is done.
  if (data.signal_length != signal_length || data.levels != levels) {
    replace_pyramids(data.signal_length, data.levels);
    signal_length = data.signal_length;
    levels = data.levels;
    // Samples of the longer input would otherwise enter the next decomposition.
    clear_input_after_samples();
  }
  alpha = data.alpha;
  beta = data.beta;
  LevelBands* bands = app.reconstruction.pyramid.bands;
  for (int16_t i = 0; i < levels; ++i) {
    for (int16_t j = 0; j < band_entries(signal_length, i); ++j) bands[i].detail[j] = data.detail[i][j];
  }
  for (int16_t j = 0; j < band_entries(signal_length, levels - 1); ++j) {
    bands[levels - 1].approximation[j] = data.approximation[j];
  }
}
