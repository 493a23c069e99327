// The readers of wavedemo-import on any bytes: they refuse with a reason, or give
// finite values, and a signal they accept is one that I reads back unchanged.
// The first byte chooses the column or channel and the options, the rest is the file.
// The file read in pieces of a few bytes, as a descriptor may deliver it, must
// give what the bytes in memory give.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/import_formats.h"

namespace {

void expect(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "wavedemo fuzz: %s\n", what.c_str());
  std::abort();
}

// The contract the three readers share: a refusal leaves a reason in `error`, an acceptance gives
// at least one value and only finite ones.
void expect_finite(bool read, const std::vector<double>& values, const std::string& error, const char* reader) {
  expect(read || !error.empty(), std::string(reader) + " refused without a reason");
  if (!read) return;
  expect(!values.empty(), std::string(reader) + " accepted no values");
  for (double v : values) expect(std::isfinite(v), std::string(reader) + " gave a value that is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned choice = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const int column = 1 + static_cast<int>(choice % 3);

  std::vector<double> values;
  std::string error;
  expect_finite(read_text_column(bytes, column, values, error), values, error, "the text reader");
  error.clear();
  expect_finite(read_npy_column(bytes, column, values, error), values, error, "the .npy reader");
  error.clear();
  expect_finite(read_wav_channel(bytes, column, values, error), values, error, "the WAV reader");

  ImportOptions options;
  options.column = column;
  options.start = 1 + (choice >> 2) % 4;
  options.count = (choice >> 4) % 4;
  options.scale = choice & 0x80 ? ImportScale::peak : ImportScale::none;
  SignalFileData signal;
  error.clear();
  const bool imported = import_signal(bytes, options, signal, error);
  const std::size_t piece = 1 + choice % 7;
  ImportInput pieces(-1, true, bytes.size(), [&](int, char* into, std::size_t most, std::uint64_t offset) {
    const std::size_t n = std::min({most, piece, bytes.size() - static_cast<std::size_t>(offset)});
    std::memcpy(into, bytes.data() + offset, n);
    return static_cast<ssize_t>(n);
  });
  SignalFileData from_pieces;
  std::string pieces_error;
  expect(import_signal(pieces, options, from_pieces, pieces_error) == imported && pieces_error == error,
         "the file read in pieces is taken otherwise than in memory");
  if (!imported) {
    expect(!error.empty(), "a signal was refused without a reason");
    return 0;
  }
  expect(from_pieces.signal_length == signal.signal_length &&
             std::equal(signal.samples, signal.samples + signal.signal_length, from_pieces.samples),
         "the file read in pieces gives other samples");
  expect(signal.signal_length >= 2 && signal.signal_length <= max_samples, "the signal's length is out of range");
  SignalFileData back;
  expect(parse_signal_file(format_signal_file(signal), 1, back), "I refuses the signal that was accepted");
  expect(back.signal_length == signal.signal_length, "the length read back differs");
  for (int i = 0; i < signal.signal_length; ++i) {
    expect(back.samples[i] == signal.samples[i], "sample " + std::to_string(i) + " reads back differently");
    if (options.scale == ImportScale::peak) expect(std::fabs(signal.samples[i]) <= 1.0, "a scaled sample exceeds 1");
  }
  return 0;
}
