#include "files/import_formats.h"

#include <cmath>

#include "files/number_file.h"

ImportKind import_kind(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return ImportKind::wav;
  if (bytes.substr(0, 6) == "\x93NUMPY") return ImportKind::npy;
  return ImportKind::text;
}

bool import_signal(std::string_view bytes, const ImportOptions& options, SignalFileData& out,
                   std::string& error) {
  std::vector<double> values;
  const ImportKind kind = import_kind(bytes);
  const bool read = kind == ImportKind::wav   ? read_wav_channel(bytes, options.column, values, error)
                    : kind == ImportKind::npy ? read_npy_column(bytes, options.column, values, error)
                                              : read_text_column(bytes, options.column, values, error);
  if (!read) return false;
  const std::string noun = kind == ImportKind::wav ? " samples" : " values";
  if (options.start < 1 || options.start > values.size()) {
    error = "--start " + std::to_string(options.start) + " lies beyond the input's " +
            std::to_string(values.size()) + noun;
    return false;
  }
  const std::size_t left = values.size() - options.start + 1;
  if (options.count > left) {
    error = "--count " + std::to_string(options.count) + " from " + std::to_string(options.start) +
            " runs past the input's " + std::to_string(values.size()) + noun;
    return false;
  }
  const std::size_t count = options.count == 0 ? left : options.count;
  if (count > static_cast<std::size_t>(max_samples)) {
    error = "the input has " + std::to_string(values.size()) + noun + (options.start > 1 ? ", " + std::to_string(left) + " from --start" : "") +
            "; a signal holds at most " + std::to_string(max_samples) + ": choose some with --start and --count";
    return false;
  }
  if (count < 2) {
    error = "a signal needs at least 2 samples, the input gives " + std::to_string(count);
    return false;
  }
  const auto first = values.begin() + static_cast<std::ptrdiff_t>(options.start - 1);
  double peak = 0.0;
  for (std::size_t i = 0; i < count; ++i) peak = std::fmax(peak, std::fabs(first[static_cast<std::ptrdiff_t>(i)]));
  const bool scaled = options.scale == ImportScale::peak && peak > 0.0;
  SignalFileData data;
  data.signal_length = static_cast<int16_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double value = first[static_cast<std::ptrdiff_t>(i)];
    data.samples[i] = scaled ? value / peak : value;
  }
  // What is written must be what I reads: the values as the file's digits give them.
  if (parse_signal_file(format_signal_file(data), 1, out)) return true;
  for (int16_t i = 0; i < data.signal_length; ++i) {
    std::string digits;
    append_value(digits, data.samples[i], "");
    double back = 0.0;
    if (!TokenReader(digits).next_value(back)) {
      error = "value " + std::to_string(options.start + static_cast<std::size_t>(i)) + " is written as" + digits +
              ", which is no number I reads back";
      return false;
    }
  }
  error = "the values cannot be written so that they read back";
  return false;
}
