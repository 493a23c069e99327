#pragma once
// Signals from other programs' files, turned into a signal file: one column of a
// text table (CSV and the like), one channel of a WAV file, one column of a NumPy
// .npy array. Bytes in, samples or a message out; no screen, no state. The window,
// wavedemo-import and the page's upload all go through import_signal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/import_input.h"
#include "files/signal_format.h"

// The longest line of a text table that is read, far longer than any table's
// row: a longer one is refused with its number. A table is read a line at a
// time, so memory stays bounded whatever its size.
inline constexpr std::size_t import_line_limit = std::size_t{1} << 20;
// The limit as messages name it.
std::string import_line_limit_text();

// An input too long for a signal is read on to its end only to say how many
// values it holds; beyond this many it says "more than" (a pipe may never end).
inline constexpr std::size_t import_count_limit = 10'000'000;

// Which values a reader keeps: from index `first` (0 the first), at most `most`.
// A WAV or .npy file says in its header how many values it holds; a text table is
// counted as it is read, and read no further once `stop` values are counted.
struct ValueWindow {
  std::size_t first = 0;
  std::size_t most = SIZE_MAX;
  std::size_t stop = SIZE_MAX;
};

// Each reader takes the input and the column or channel to read, counting from
// 1, and reads only the values it keeps (and, for a text table, the lines before
// them). On false, `error` says why in one line (the line or index of a value
// that is not a finite number, what is missing from a short header), with every
// byte quoted from the file shown printable.

// Fields are separated by commas, semicolons, tabs or blanks, the first of these
// the file holds in that order of preference (semicolon and tab exports may write
// a decimal comma, "1,5"); which one is told by the first import_line_limit
// bytes. The first line is a header when one of its fields is text, neither a
// number nor empty. Every line read is checked, in the window or before it.
bool read_text_column(ImportInput& text, std::size_t column, const ValueWindow& window,
                      std::vector<double>& values, std::size_t& total, std::string& error);
// RIFF WAVE: integer samples of 8 to 32 bits as the file holds them (8-bit ones,
// stored with an offset of 128, from -128 to 127), 32- and 64-bit floats.
bool read_wav_channel(ImportInput& bytes, std::size_t channel, const ValueWindow& window,
                      std::vector<double>& values, std::size_t& total, std::string& error);
// NumPy's .npy: a 1-D array, or one column of a 2-D one; little- or big-endian
// integers of 1 to 8 bytes and floats of 4 or 8 bytes.
bool read_npy_column(ImportInput& bytes, std::size_t column, const ValueWindow& window,
                     std::vector<double>& values, std::size_t& total, std::string& error);

// The readers over every value of bytes in memory.
inline bool read_text_column(std::string_view text, std::size_t column, std::vector<double>& values,
                             std::string& error) {
  ImportInput input(text);
  std::size_t total = 0;
  return read_text_column(input, column, ValueWindow{}, values, total, error);
}
inline bool read_wav_channel(std::string_view bytes, std::size_t channel, std::vector<double>& values,
                             std::string& error) {
  ImportInput input(bytes);
  std::size_t total = 0;
  return read_wav_channel(input, channel, ValueWindow{}, values, total, error);
}
inline bool read_npy_column(std::string_view bytes, std::size_t column, std::vector<double>& values,
                            std::string& error) {
  ImportInput input(bytes);
  std::size_t total = 0;
  return read_npy_column(input, column, ValueWindow{}, values, total, error);
}

enum class ImportKind { text, wav, npy };
// By content, not by name: WAV and .npy files begin with their own magic, which
// lies in the first import_magic_size bytes.
inline constexpr std::size_t import_magic_size = 12;
ImportKind import_kind(std::string_view bytes);

enum class ImportScale { none, peak };

struct ImportOptions {
  std::size_t column = 1;  // column of a text or .npy file, channel of a WAV file
  std::size_t start = 1;   // the first value taken, counting from 1
  std::size_t count = 0;   // 0: up to the end
  // With levels from 1 to 6: the longest count from `start`, at most 312, that
  // rebuilds exactly at that many levels with any wavelet; `count` is then unused.
  int16_t count_for_levels = 0;
  ImportScale scale = ImportScale::none;
  // The file's name, when it has one: a name ending in .wav or .npy claims that
  // kind, and contents of another kind are refused as not what it claims.
  std::string_view name;
};

// The input's values as a signal the program reads with I: from `start`, at most
// max_samples of them, at least 2, and written back to the same numbers. A text
// table is read up to the last value taken, or to its end where a refusal must
// say how long it is.
bool import_signal(ImportInput& input, const ImportOptions& options, SignalFileData& out, std::string& error);
inline bool import_signal(std::string_view bytes, const ImportOptions& options, SignalFileData& out,
                          std::string& error) {
  ImportInput input(bytes);
  return import_signal(input, options, out, error);
}

// The deepest level count, 1 to 6, at which n samples rebuild exactly with a
// six-tap wavelet on both sides; 0 when none does.
int16_t exact_depth_six_taps(int16_t n);

// Bytes from a file as a message may show them: printable ASCII as it is, any
// other byte as \xNN, so that a terminal shows the message and obeys nothing in it.
std::string printable(std::string_view bytes);
