// The I command on a file made of the fuzz input: the file is refused and nothing
// changes, or it is read with every sample its token and within the limits.
#include <cmath>
#include <cstring>

#include "program/file_commands.h"
#include "program/view_commands.h"
#include "file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  AppState app;
  start_file_case(app, data, size);
  pyramid_copy(app.reconstruction.pyramid, app.decomposition.pyramid);
  std::strcpy(app.decomposition.signal_name, "OLD");
  const StateSnapshot before = take_snapshot(app);

  read_input_signal(app);
  if (!finish_file_case(app, app.decomposition.signal_name, before)) return 0;
  const StateSnapshot after = take_snapshot(app);

  const int16_t n = app.signal_length;
  const std::vector<std::string> tokens = tokens_of(data, size);
  expect(std::strtol(tokens.at(0).c_str(), nullptr, 10) == n, "the count is not the file's");
  std::size_t at = 1;
  expect_read_as(tokens, at, app.decomposition.signal, n, "sample");
  for (int i = n; i < max_samples; ++i) expect(app.decomposition.signal[i] == 0.0, "a sample behind N is not 0");
  for (int i = max_samples; i < signal_capacity; ++i) {
    expect(same_value(app.decomposition.signal[i], before.decomposition.signal[i]), "the tail was written");
  }
  const bool same_length = n == before.signal_length;
  for (const auto* side : {&after.decomposition, &after.reconstruction}) {
    const auto& was = side == &after.decomposition ? before.decomposition : before.reconstruction;
    bool all_zero = true;
    for (double v : side->pyramid) all_zero = all_zero && v == 0.0;
    expect(same_length ? was.pyramid == side->pyramid : all_zero, "the pyramids do not follow the count");
  }
  StateSnapshot unchanged = after;
  unchanged.signal_length = before.signal_length;
  unchanged.decomposition.signal = before.decomposition.signal;
  unchanged.decomposition.signal_name = before.decomposition.signal_name;
  unchanged.decomposition.pyramid = before.decomposition.pyramid;
  unchanged.reconstruction.pyramid = before.reconstruction.pyramid;
  const std::string changed = snapshot_difference(before, unchanged);
  expect(changed.empty(), "reading a signal changed " + changed);

  // Read-back, twice: O of the samples just read, then O of the output that E,
  // C, T, E make of them (huge samples may overflow to values that are no
  // numbers); I of what O wrote each time.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      std::memcpy(app.reconstruction.signal, app.decomposition.signal, sizeof(double) * static_cast<std::size_t>(n));
    } else {
      app.side = Side::decomposition;
      execute_transform(app);
      copy_other_side(app);
      toggle_side(app);
      execute_transform(app);
    }
    const std::vector<double> output(app.reconstruction.signal, app.reconstruction.signal + n);
    if (!write_if_finite(app, write_output_signal, output)) continue;
    expect(run_named(app, read_input_signal, "OUT"), "I refused what O wrote");
    expect(app.signal_length == n, "the count did not read back");
    expect_read_back(output, app.decomposition.signal, "sample");
  }
  return 0;
}
