/*
 * Turns a WAV recording, an .npy array or a text table into a signal of 2 to 312 samples.
 * import_signal picks the reader from the first bytes, asks it for a window of one column, settles
 * how many values to take, scales them if asked and passes the result through the signal file's
 * own text format. Its own refusals set the error text and return false.
 */
#include "files/import_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/rebuild_extent.h"
#include "files/number_file.h"

std::string import_line_limit_text() {
  return std::to_string(import_line_limit >> 20) + " MiB (" + std::to_string(import_line_limit) + " bytes)";
}

std::string printable(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      // Backslash, x, two hex digits and the closing null fill the five bytes: a byte of 10
      // becomes \x0A.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  return shown;
}

int16_t exact_depth_six_taps(int16_t n) { return deepest_exact_level(n, 6); }

ImportKind import_kind(std::string_view bytes) {
  // The length is tested first because substr throws when it starts past the end. Bytes 4 to 7
  // hold the RIFF size and are not compared.
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return ImportKind::wav;
  if (bytes.substr(0, 6) == "\x93NUMPY") return ImportKind::npy;
  return ImportKind::text;
}

namespace {

// Only the name is folded to lower case, so the suffix must be given in lower case.
bool ends_with_ignoring_case(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// A name that claims a kind its contents are not: refused as what it is not.
bool claim_holds(std::string_view name, ImportKind kind, std::string& error) {
  // The check runs one way: a WAV recording named .txt passes and is still read as WAV.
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

// The values a signal can take from `start`, and how far a text table is read for
// them: to the last value taken when a count is given that a signal may hold, and
// otherwise one value further, and then, when there is one, on to the end (or to
// import_count_limit) so that the refusal can say how long the input is.
ValueWindow window_for(const ImportOptions& options) {
  // Needs start >= 1. A level count takes precedence over an explicit count. Start 11 with count
  // 100 gives first 10, most 100 and stop 110; with neither count given, most is 313 and stop at
  // least import_count_limit + 1.
  const std::size_t signal_most = static_cast<std::size_t>(max_samples);
  const std::size_t first = options.start - 1;
  const bool takes_given = options.count_for_levels > 0 || (options.count >= 1 && options.count <= signal_most);
  const std::size_t most = options.count_for_levels > 0 ? signal_most : takes_given ? options.count : signal_most + 1;
  // Saturates instead of wrapping when start is close to SIZE_MAX.
  const std::size_t window_end = first > SIZE_MAX - most ? SIZE_MAX : first + most;
  return {first, most, takes_given ? window_end : std::max(window_end, import_count_limit + 1)};
}

}  // namespace

bool import_signal(ImportInput& input, const ImportOptions& options, SignalFileData& out, std::string& error) {
  std::string_view magic;
  if (!input.bytes_at(0, import_magic_size, magic, error)) return false;
  const ImportKind kind = import_kind(magic);
  if (!claim_holds(options.name, kind, error)) return false;
  // Must come before window_for, whose start - 1 would wrap round from 0.
  if (options.start < 1) {
    error = "--start counts from 1";
    return false;
  }
  const ValueWindow window = window_for(options);
  std::vector<double> values;
  std::size_t total = 0;
  const bool read = kind == ImportKind::wav   ? read_wav_channel(input, options.column, window, values, total, error)
                    : kind == ImportKind::npy ? read_npy_column(input, options.column, window, values, total, error)
                                              : read_text_column(input, options.column, window, values, total, error);
  if (!read) return false;
  const std::string noun = kind == ImportKind::wav ? " samples" : " values";
  // A text table read up to `stop` may hold more: only a bound is known.
  const bool counted_all = kind != ImportKind::text || total < window.stop;
  if (options.start > total) {
    error = "--start " + std::to_string(options.start) + " lies beyond the input's " + std::to_string(total) + noun;
    return false;
  }
  // The value at start counts too: a total of 20 from start 11 leaves 10. The refusal above keeps
  // the subtraction from wrapping.
  const std::size_t left = total - options.start + 1;
  std::size_t count = options.count == 0 ? left : options.count;
  if (options.count_for_levels > 0) {
    // Clamped before the cast, since what is left of a long input need not fit int16_t.
    count = static_cast<std::size_t>(longest_exact_count(
        static_cast<int16_t>(std::min<std::size_t>(left, max_samples)), options.count_for_levels));
    if (count == 0) {
      error = "no count from value " + std::to_string(options.start) + " rebuilds exactly at " +
              std::to_string(options.count_for_levels) + " levels: the input gives " + std::to_string(left) +
              ", at least " + std::to_string(1 << options.count_for_levels) + " are needed";
      return false;
    }
  } else if (options.count > left && counted_all) {
    error = "--count " + std::to_string(options.count) + " from " + std::to_string(options.start) +
            " runs past the input's " + std::to_string(total) + noun;
    return false;
  }
  // Also catches an explicit count above 312 that passed the previous test because the text was
  // not read to its end; the message then gives only a lower bound.
  if (count > static_cast<std::size_t>(max_samples)) {
    error = "the input has " + (counted_all ? std::to_string(total) : "more than " + std::to_string(window.stop - 1)) +
            noun + (options.start > 1 && counted_all ? ", " + std::to_string(left) + " from --start" : "") +
            "; a signal holds at most " + std::to_string(max_samples) + ": choose some with --start and --count";
    return false;
  }
  if (count < 2) {
    error = "a signal needs at least 2 samples, the input gives " + std::to_string(count);
    return false;
  }
  // fmax passes over a NaN, so the peak comes from the numbers alone. An all-zero signal has peak
  // 0 and stays unscaled, which avoids 0 / 0. Values 2 and -4 become 0.5 and -1.
  double peak = 0.0;
  for (std::size_t i = 0; i < count; ++i) peak = std::fmax(peak, std::fabs(values[i]));
  const bool scaled = options.scale == ImportScale::peak && peak > 0.0;
  SignalFileData data;
  data.signal_length = static_cast<int16_t>(count);
  for (std::size_t i = 0; i < count; ++i) data.samples[i] = scaled ? values[i] / peak : values[i];
  // What is written must be what I reads: the values as the file's digits give them.
  if (parse_signal_file(format_signal_file(data), 1, out)) return true;
  // Reached only when the whole text did not parse: each value is written and read back alone to
  // name the first that fails, numbered by its place in the input.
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
