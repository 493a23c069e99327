#pragma once
// Signals from other programs' files, turned into a signal file: one column of a
// text table (CSV and the like), one channel of a WAV file, one column of a NumPy
// .npy array. Bytes in, samples or a message out; no screen, no state. The window,
// wavedemo-import and the page's upload all go through import_signal.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/signal_format.h"

// Each reader takes the whole file and the column or channel to read, counting
// from 1. On false, `error` says why in one line (the line or index of a value
// that is not a finite number, what is missing from a short header).

// Fields are separated by commas, semicolons, tabs or blanks, the first of these
// the file holds in that order of preference (semicolon and tab exports may write
// a decimal comma, "1,5"). A first line that is not all numbers is a header.
bool read_text_column(std::string_view text, int column, std::vector<double>& values, std::string& error);
// RIFF WAVE: integer samples of 8 to 32 bits as the file holds them (8-bit ones,
// stored with an offset of 128, from -128 to 127), 32- and 64-bit floats.
bool read_wav_channel(std::string_view bytes, int channel, std::vector<double>& values, std::string& error);
// NumPy's .npy: a 1-D array, or one column of a 2-D one; little- or big-endian
// integers of 1 to 8 bytes and floats of 4 or 8 bytes.
bool read_npy_column(std::string_view bytes, int column, std::vector<double>& values, std::string& error);

enum class ImportKind { text, wav, npy };
// By content, not by name: WAV and .npy files begin with their own magic.
ImportKind import_kind(std::string_view bytes);

enum class ImportScale { none, peak };

struct ImportOptions {
  int column = 1;     // column of a text or .npy file, channel of a WAV file
  std::size_t start = 1;  // the first value taken, counting from 1
  std::size_t count = 0;  // 0: up to the end
  ImportScale scale = ImportScale::none;
};

// The file's values as a signal the program reads with I: from `start`, at most
// max_samples of them, at least 2, and written back to the same numbers.
bool import_signal(std::string_view bytes, const ImportOptions& options, SignalFileData& out,
                   std::string& error);
