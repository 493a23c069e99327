/*
 * Moves samples between text files and the signals in the shared app state. Reading parses into a
 * local copy and changes that state only once the whole text is accepted.
 */
#include "files/signal_file.h"

#include "appstate/app_state.h"
#include "display/screen_setup.h"
#include "files/file_command.h"
#include "files/signal_format.h"

void read_signal_file(char* name, int16_t& signal_length, int16_t levels) {
  TypedName typed;
  std::string text;
  if (!take_file_name(384, layout.panel_row[1], typed) || !read_named_file(typed, text)) return;
  SignalFileData data;
  if (!parse_signal_file(text, levels, data)) {
    report_file_problem(FileStatus::cannot_read);
    return;
  }
  store_name(name, typed);
  // The samples copied below must meet pyramids of their own length, so this comes before the
  // signal pointer is taken and before signal_length, the loop's bound, is used.
  if (data.signal_length != signal_length) {
    replace_pyramids(data.signal_length, levels);
    signal_length = data.signal_length;
  }
  double* signal = app.decomposition.signal;
  for (int16_t i = 0; i < signal_length; ++i) signal[i] = data.samples[i];
  clear_input_after_samples();
}

void write_signal_file(char* name, int16_t signal_length) {
  TypedName typed;
  if (!take_file_name(392, layout.panel_row[1], typed)) return;
  SignalFileData data;
  data.signal_length = signal_length;
  for (int16_t i = 0; i < signal_length; ++i) data.samples[i] = app.reconstruction.signal[i];
  // Checked before write_named_file is reached, so a refused signal writes nothing.
  if (!writable(data)) {
    report_file_problem(FileStatus::cannot_write);
    return;
  }
  write_named_file(typed, format_signal_file(data), name);
}
