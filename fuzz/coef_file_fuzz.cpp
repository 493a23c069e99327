// The R command on a file made of the fuzz input: the file is refused and nothing
// changes, or it is read with every value its token and N and L within the limits.
#include <cmath>
#include <cstring>

#include "program/file_commands.h"
#include "program/view_commands.h"
#include "file_fuzz.h"
#include "files/coef_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  AppState app;
  start_file_case(app, data, size);
  // The reconstruction side's finer approximations hold values too.
  app.side = Side::reconstruction;
  TransformSide& rec = app.reconstruction;
  rec.alpha = 0.3;
  rec.beta = 0.7;
  redesign_side(app, rec);
  pyramid_copy(rec.pyramid, app.decomposition.pyramid);
  execute_transform(app);
  std::strcpy(rec.coef_name, "OLD");
  const StateSnapshot before = take_snapshot(app);

  read_coefficients(app);
  if (!finish_file_case(app, rec.coef_name, before)) return 0;
  const StateSnapshot after = take_snapshot(app);

  const int16_t n = app.signal_length;
  const int16_t l = app.levels;
  const std::vector<std::string> tokens = tokens_of(data, size);
  expect(std::strtol(tokens.at(0).c_str(), nullptr, 10) == n && std::strtol(tokens.at(1).c_str(), nullptr, 10) == l,
         "N and L are not the file's");
  std::size_t at = 2;
  const double angles[2] = {rec.alpha, rec.beta};
  expect_read_as(tokens, at, angles, 2, "angle");
  for (int16_t i = 0; i < l; ++i) expect_read_as(tokens, at, rec.pyramid.bands[i].detail, band_entries(n, i), "detail");
  expect_read_as(tokens, at, rec.pyramid.bands[l - 1].approximation, band_entries(n, l - 1), "approximation");

  // Beside what the file holds, a pyramid kept its values or, re-allocated for a
  // new N or L, is all zero.
  const bool same_shape = n == before.signal_length && l == before.levels;
  const auto kept_or_zero = [&](double value, const std::vector<double>& was, std::size_t index) {
    return same_shape ? same_value(value, was.at(index)) : value == 0.0;
  };
  std::size_t flat = 0;  // snapshots hold each level's approximation, then its detail
  for (int16_t i = 0; i < l; ++i) {
    for (int16_t j = 0; j < band_entries(n, i); ++j) {
      const LevelBands& dec = app.decomposition.pyramid.bands[i];
      expect(kept_or_zero(dec.approximation[j], before.decomposition.pyramid, flat + j) &&
                 kept_or_zero(dec.detail[j], before.decomposition.pyramid, flat + band_entries(n, i) + j),
             "the decomposition pyramid does not follow N and L");
      if (i < l - 1) {
        expect(kept_or_zero(rec.pyramid.bands[i].approximation[j], before.reconstruction.pyramid, flat + j),
               "a finer reconstruction approximation does not follow N and L");
      }
    }
    flat += 2 * band_entries(n, i);
  }
  // The input keeps its first N samples; the slots behind them hold zeros.
  for (int16_t i = 0; i < signal_capacity; ++i) {
    const double was = i < n ? before.decomposition.signal.at(i) : 0.0;
    expect(same_value(app.decomposition.signal[i], was), "the input does not follow N");
  }
  StateSnapshot unchanged = after;
  unchanged.decomposition.signal = before.decomposition.signal;
  unchanged.signal_length = before.signal_length;
  unchanged.levels = before.levels;
  unchanged.decomposition.pyramid = before.decomposition.pyramid;
  unchanged.reconstruction.pyramid = before.reconstruction.pyramid;
  unchanged.reconstruction.alpha = before.reconstruction.alpha;
  unchanged.reconstruction.beta = before.reconstruction.beta;
  unchanged.reconstruction.coef_name = before.reconstruction.coef_name;
  const std::string changed = snapshot_difference(before, unchanged);
  expect(changed.empty(), "reading coefficients changed " + changed);

  // Read-back, twice: W of the file's own values, then W of what decomposing the
  // file's values as a signal gives (huge ones may overflow to values that are
  // no numbers); R of what W wrote each time.
  // A side's values in the order a coefficient file holds them.
  const auto file_values = [n, l](const TransformSide& side) {
    std::vector<double> values{side.alpha, side.beta};
    for (int16_t i = 0; i < l; ++i) {
      values.insert(values.end(), side.pyramid.bands[i].detail, side.pyramid.bands[i].detail + band_entries(n, i));
    }
    const double* coarsest = side.pyramid.bands[l - 1].approximation;
    values.insert(values.end(), coarsest, coarsest + band_entries(n, l - 1));
    return values;
  };
  TransformSide& dec = app.decomposition;
  pyramid_copy(dec.pyramid, rec.pyramid);
  dec.alpha = rec.alpha;
  dec.beta = rec.beta;
  redesign_side(app, dec);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      for (int16_t i = 0; i < n; ++i) dec.signal[i] = rec.pyramid.bands[0].detail[i % band_entries(n, 0)];
      app.side = Side::decomposition;
      execute_transform(app);
    }
    const std::vector<double> values = file_values(dec);
    if (!write_if_finite(app, write_coefficients, values)) continue;
    expect(run_named(app, read_coefficients, "OUT"), "R refused what W wrote");
    expect(app.signal_length == n && app.levels == l, "N and L did not read back");
    expect_read_back(values, file_values(rec).data(), "coefficient");
  }
  return 0;
}
