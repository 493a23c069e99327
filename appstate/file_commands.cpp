/*
 * Moves signals and coefficients between the global app state and files: the decomposition side
 * supplies what is read as input and saved as coefficients, the reconstruction side the rest.
 */
#include "appstate/file_commands.h"

#include "appstate/app_state.h"
#include "files/coef_file.h"
#include "files/signal_file.h"

void read_input_signal() {
  read_signal_file(app.decomposition.signal_name, app.signal_length, app.levels);
}

void write_output_signal() {
  write_signal_file(app.reconstruction.signal_name, app.signal_length);
}

void read_coefficients() {
  TransformSide& rec = app.reconstruction;
  read_coef_file(rec.coef_name, app.signal_length, app.levels, rec.alpha, rec.beta);
  // The file has replaced alpha and beta, so the side is redesigned from them.
  redesign_side(rec);
}

void write_coefficients() {
  const TransformSide& dec = app.decomposition;
  write_coef_file(app.decomposition.coef_name, app.signal_length, app.levels, dec.alpha, dec.beta);
}
