/*
 * Turns the bytes of a text table, WAV or .npy file into a signal. The leading bytes pick the
 * reader, which keeps a window of one column or channel but reports how many values there are in
 * total, so that start and count can be checked against the real size. The chosen values are
 * scaled if asked, then formatted as a signal file and parsed again; the caller receives the
 * parsed result.
 */
#include "files/import_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/rebuild_extent.h"
#include "files/number_file.h"

std::string import_limit_text() {
  return std::to_string(import_size_limit >> 20) + " MiB (" + std::to_string(import_size_limit) + " bytes)";
}

std::string printable(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      // Holds the backslash, x, two hex digits and the terminator; byte is unsigned, so two digits
      // suffice. A newline becomes \x0A.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  return shown;
}

int16_t exact_depth_six_taps(int16_t n) { return deepest_exact_level(n, 6); }

ImportKind import_kind(std::string_view bytes) {
  // Bytes 4 to 7 hold the size and are not compared.
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return ImportKind::wav;
  if (bytes.substr(0, 6) == "\x93NUMPY") return ImportKind::npy;
  return ImportKind::text;
}

namespace {

bool ends_with_ignoring_case(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    // Only the name's letters are lowered, so the suffix must be given in lower case.
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// A name that claims a kind its contents are not: refused as what it is not.
bool claim_holds(std::string_view name, ImportKind kind, std::string& error) {
  // Other endings claim nothing: WAV contents under a .txt name are read as WAV.
  if (ends_with_ignoring_case(name, ".wav") && kind != ImportKind::wav) {
    error = "not a WAV recording: it does not begin as one (RIFF, its size, WAVE)";
    return false;
  }
  if (ends_with_ignoring_case(name, ".npy") && kind != ImportKind::npy) {
    error = "not an .npy array: it does not begin as one (\\x93NUMPY)";
    return false;
  }
  return true;
}

}  // namespace

bool import_signal(std::string_view bytes, const ImportOptions& options, SignalFileData& out,
                   std::string& error) {
  const ImportKind kind = import_kind(bytes);
  if (!claim_holds(options.name, kind, error)) return false;
  if (kind == ImportKind::text && bytes.size() > import_size_limit) {
    error = "the text is larger than " + import_limit_text() + ", the most read of a text table";
    return false;
  }
  // One value past the most a signal holds is enough to tell that there are more.
  const ValueWindow window{options.start - 1, static_cast<std::size_t>(max_samples) + 1};
  std::vector<double> values;
  std::size_t total = 0;
  const bool read = kind == ImportKind::wav   ? read_wav_channel(bytes, options.column, window, values, total, error)
                    : kind == ImportKind::npy ? read_npy_column(bytes, options.column, window, values, total, error)
                                              : read_text_column(bytes, options.column, window, values, total, error);
  if (!read) return false;
  const std::string noun = kind == ImportKind::wav ? " samples" : " values";
  // A start of 0 has wrapped in the window's first index and is refused here, as is an input
  // without values, since total is then 0.
  if (options.start < 1 || options.start > total) {
    error = "--start " + std::to_string(options.start) + " lies beyond the input's " + std::to_string(total) + noun;
    return false;
  }
  // Cannot wrap after the check above. Of 100 values, a start of 41 leaves 60.
  const std::size_t left = total - options.start + 1;
  std::size_t count = options.count == 0 ? left : options.count;
  // Replaces any count given. Capping left at max_samples also keeps it within int16_t.
  if (options.count_for_levels > 0) {
    count = static_cast<std::size_t>(longest_exact_count(
        static_cast<int16_t>(std::min<std::size_t>(left, max_samples)), options.count_for_levels));
    if (count == 0) {
      error = "no count from value " + std::to_string(options.start) + " rebuilds exactly at " +
              std::to_string(options.count_for_levels) + " levels: the input gives " + std::to_string(left) +
              ", at least " + std::to_string(1 << options.count_for_levels) + " are needed";
      return false;
    }
  } else if (options.count > left) {
    error = "--count " + std::to_string(options.count) + " from " + std::to_string(options.start) +
            " runs past the input's " + std::to_string(total) + noun;
    return false;
  }
  // Past this check, count stays below the window's size, so the loops below index only values the
  // reader was asked to keep.
  if (count > static_cast<std::size_t>(max_samples)) {
    error = "the input has " + std::to_string(total) + noun +
            (options.start > 1 ? ", " + std::to_string(left) + " from --start" : "") + "; a signal holds at most " +
            std::to_string(max_samples) + ": choose some with --start and --count";
    return false;
  }
  if (count < 2) {
    error = "a signal needs at least 2 samples, the input gives " + std::to_string(count);
    return false;
  }
  // The peak is that of the chosen samples, not of the whole input: -4 and 2 become -1 and 0.5.
  // All zeros stay unscaled, which avoids dividing by 0.
  double peak = 0.0;
  for (std::size_t i = 0; i < count; ++i) peak = std::fmax(peak, std::fabs(values[i]));
  const bool scaled = options.scale == ImportScale::peak && peak > 0.0;
  SignalFileData data;
  data.signal_length = static_cast<int16_t>(count);
  for (std::size_t i = 0; i < count; ++i) data.samples[i] = scaled ? values[i] / peak : values[i];
  // What is written must be what I reads: the values as the file's digits give them.
  if (parse_signal_file(format_signal_file(data), 1, out)) return true;
  // The round trip failed, so each value is tried alone to name the first at fault, numbered as in
  // the input: with a start of 41, index 2 is value 43.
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
