// wavedemo-import: turns a column of a text table, a channel of a WAV file or a
// column of a NumPy array into a signal file that I reads.
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "files/import_formats.h"
#include "files/safe_write.h"

namespace {

constexpr int status_refused = 1;
constexpr int status_usage = 2;

// Shown after a bad option and ahead of help_text for --help.
constexpr const char* usage_text =
    "Usage: wavedemo-import INPUT [--column K | --channel K] [--start S] [--count N|auto:L]\n"
    "                       [--scale peak|none] -o OUT.TXT\n";

constexpr const char* help_text =
    "Writes the signal of INPUT (- for standard input) as a signal file that wavedemo\n"
    "reads with I. INPUT is a text table (CSV and the like), a WAV file or a NumPy\n"
    ".npy array; which one is told by its contents.\n"
    "\n"
    "Options:\n"
    "  --column K      the column of a text table or of a 2-D array (from 1; default 1)\n"
    "  --channel K     the channel of a WAV file (from 1; default 1)\n"
    "  --start S       the first value taken (from 1; default 1)\n"
    "  --count N       how many values are taken (default: up to the end)\n"
    "  --count auto:L  the most values from --start, up to 312, that rebuild exactly\n"
    "                  at L levels (1 to 6) with any wavelet\n"
    "  --scale peak    divide by the largest magnitude taken, so that it becomes 1\n"
    "  --scale none    keep the values as the file holds them (the default)\n"
    "  -o, --output OUT.TXT  the signal file to write; an old one is replaced only\n"
    "                  once the new one is stored completely\n"
    "  --help          show this text\n"
    "\n"
    "A signal holds 2 to 312 samples. Text: fields separated by commas, semicolons,\n"
    "tabs or blanks; with semicolons or tabs a decimal comma reads as a point; a first\n"
    "line that is not all numbers is a header. WAV: 8-, 16-, 24- and 32-bit integers\n"
    "as the file holds them (8-bit from -128 to 127), 32- and 64-bit floats.\n"
    ".npy: 1-D or 2-D, integers or floats of either byte order. A text table, from\n"
    "a file or a pipe, is read a line at a time up to the last value taken (to its\n"
    "end when a refusal says how long it is); a line over 1 MiB is refused. A WAV or\n"
    ".npy file is read by its header and the values taken, whatever its size.\n"
    "After an import, standard error names the deepest level at which the signal\n"
    "rebuilds exactly with six taps.\n"
    "\n"
    "Exit status: 0 when the file was written, 1 when the input is refused or the\n"
    "file cannot be written, 2 for a bad option or a help text that cannot be written.\n";

// --column and --channel both store their number in import.column, so the two flags are what
// remembers which was given. main needs that once it knows the kind of file.
struct Options {
  ImportOptions import;
  bool column_given = false, channel_given = false;
  std::string input, output;
};

// Returns the status so that a caller can report and leave in one statement.
int usage_error(const std::string& message) {
  std::cerr << "wavedemo-import: " << message << "\n" << usage_text;
  return status_usage;
}

// Sets `value` only on success. "12" gives 12, while "0", "12x", an empty text and a number too
// large are refused.
bool positive_number(const char* text, std::size_t& value) {
  // strtoull would accept leading blanks and a sign, and would wrap "-1" round to a huge number,
  // so the first character must be a digit.
  if (*text < '0' || *text > '9') return false;
  // strtoull sets errno on overflow but does not clear it, so an older error would otherwise look
  // like one.
  errno = 0;
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || parsed == 0) return false;
  value = static_cast<std::size_t>(parsed);
  return true;
}

// 0 when the options are good, -1 after --help, else the exit status.
int parse_options(int argc, char** argv, Options& options) {
  // The values start above any character code, so a long option cannot be mistaken for 'o', ':' or
  // '?' in the switch.
  enum { column = 256, channel, start, count, scale, help };
  static const option long_options[] = {
      {"column", required_argument, nullptr, column}, {"channel", required_argument, nullptr, channel},
      {"start", required_argument, nullptr, start},   {"count", required_argument, nullptr, count},
      {"scale", required_argument, nullptr, scale},   {"output", required_argument, nullptr, 'o'},
      {"help", no_argument, nullptr, help},           {nullptr, 0, nullptr, 0}};
  // Silences getopt's own messages, as usage_error writes them. The leading ':' in the option
  // string makes a missing value come back as ':' instead of '?'.
  opterr = 0;
  int c = 0;
  int index = -1;
  while ((c = getopt_long(argc, argv, ":o:", long_options, &index)) != -1) {
    std::size_t number = 0;
    // The option as given: getopt_long names a long one by its index, and leaves
    // an unknown or incomplete one in the argument it just passed.
    const std::string name = index >= 0 ? std::string("--") + long_options[index].name
                             : optopt != 0 && optopt < 256 ? std::string("-") + static_cast<char>(optopt)
                                                           : argv[optind - 1];
    // getopt_long sets the index only for a long option, so a value left from an earlier one would
    // give a later short option the wrong name.
    index = -1;
    switch (c) {
      case help:
        // A help text lost on a full output is a failure like any other.
        std::cout << usage_text << help_text << std::flush;
        if (!std::cout) {
          std::cerr << "wavedemo-import: cannot write the help text\n";
          return status_usage;
        }
        return -1;
      case count:
        if (std::strncmp(optarg, "auto:", 5) == 0) {
          const char* levels = optarg + 5;
          // Exactly one digit is taken: "auto:3" sets 3 levels, "auto:7" and "auto:12" are
          // refused.
          if (levels[0] < '1' || levels[0] > '6' || levels[1] != '\0')
            return usage_error(std::string("--count auto:L takes L from 1 to 6: ") + optarg);
          options.import.count_for_levels = static_cast<int16_t>(levels[0] - '0');
          // Drops the number of an earlier --count, so that the last one given decides.
          options.import.count = 0;
          break;
        }
        // A --count without "auto:" is a plain number, checked like those of the other three
        // options.
        [[fallthrough]];
      case column:
      case channel:
      case start:
        if (!positive_number(optarg, number)) return usage_error(name + " takes a whole number from 1: " + optarg);
        if (c == start) options.import.start = number;
        if (c == count) {
          options.import.count = number;
          options.import.count_for_levels = 0;  // the last --count given counts
        }
        // No bound here: a text table may have any number of columns, and the
        // file says whether it has this one.
        if (c == column || c == channel) {
          options.import.column = number;
          (c == column ? options.column_given : options.channel_given) = true;
        }
        break;
      case scale:
        if (std::strcmp(optarg, "peak") == 0) {
          options.import.scale = ImportScale::peak;
        } else if (std::strcmp(optarg, "none") == 0) {
          options.import.scale = ImportScale::none;
        } else {
          return usage_error(std::string("--scale takes peak or none, not ") + optarg);
        }
        break;
      case 'o':
        options.output = optarg;
        break;
      case ':':
        return usage_error(name + " needs a value");
      default:
        return usage_error("unknown option " + name);
    }
  }
  // GNU getopt_long by default moves the arguments that are no options behind the others, so INPUT
  // may stand before, between or after them. A lone "-" counts as such an argument and names
  // standard input.
  if (optind >= argc) return usage_error("no input file");
  if (optind + 1 < argc) return usage_error("one input file only, not " + std::string(argv[optind + 1]));
  options.input = argv[optind];
  if (options.output.empty()) return usage_error("no output file: give -o OUT.TXT");
  // Whether the one given suits the input can be told only from its contents, so main checks that.
  if (options.column_given && options.channel_given) return usage_error("--column and --channel together");
  return 0;
}

// The input, opened: a file on disk is read by position, anything else (standard
// input, a pipe, a device) from its start. On false, `error` says why.
class Input {
 public:
  // The test leaves out both -1, when nothing was opened, and descriptor 0, which this class did
  // not open.
  ~Input() {
    if (fd_ > STDIN_FILENO) close(fd_);
  }

  bool open(const std::string& name, std::string& error) {
    fd_ = name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // fstat runs only when the open succeeded, so errno belongs to whichever call failed.
    if (fd_ < 0 || fstat(fd_, &info) != 0) {
      error = std::string("cannot read: ") + std::strerror(errno);
      return false;
    }
    // Opening a folder for reading succeeds and only a later read would fail, so it is refused
    // here with a plainer message.
    if (S_ISDIR(info.st_mode)) {
      error = "is a folder, not a file";
      return false;
    }
    // The second argument says whether this is a regular file; for pipes and devices st_size does
    // not give the length of the data.
    bytes_.emplace(fd_, S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_size));
    return true;
  }

  // Only to be called after open returned true: before that the optional is empty and
  // dereferencing it is undefined.
  ImportInput& bytes() { return *bytes_; }

 private:
  int fd_ = -1;
  std::optional<ImportInput> bytes_;
};

// Any failure of stat counts as no file, and a link whose target is missing does too.
bool file_exists(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Beyond a file-size limit a write fails and is reported with status 1, rather
  // than the signal ending the run with another status.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  const int parsed = parse_options(argc, argv, options);
  // -1 means the help was shown, which is a success, so it becomes exit status 0.
  if (parsed != 0) return parsed < 0 ? 0 : parsed;
  const std::string& input = options.input;
  Input in;
  std::string error;
  if (!in.open(input, error)) {
    std::cerr << "wavedemo-import: " << input << ": " << error << "\n";
    return status_refused;
  }
  std::string_view magic;
  // The kind is settled from the first bytes before anything is imported, so an option that does
  // not suit it is refused without touching the output file.
  if (!in.bytes().bytes_at(0, import_magic_size, magic, error)) {
    std::cerr << "wavedemo-import: " << input << ": " << error << "\n";
    return status_refused;
  }
  const bool wav = import_kind(magic) == ImportKind::wav;
  if (wav && options.column_given) {
    std::cerr << "wavedemo-import: " << input << " is a WAV file: choose its channel with --channel\n";
    return status_refused;
  }
  // Text tables and arrays both count as "no WAV" here, as both are chosen from with --column.
  if (!wav && options.channel_given) {
    std::cerr << "wavedemo-import: " << input << " is no WAV file: choose a column with --column\n";
    return status_refused;
  }
  // Standard input has no file name, so the import options keep their default name for it.
  if (input != "-") options.import.name = input;
  SignalFileData data;
  if (!import_signal(in.bytes(), options.import, data, error)) {
    std::cerr << "wavedemo-import: " << input << ": " << error << "\n";
    return status_refused;
  }
  // Asked before the write, because afterwards the answer could be different. It only selects the
  // wording of the failure message.
  const bool old_file = file_exists(options.output);
  const FileStatus written = write_file_safely(options.output, format_signal_file(data));
  if (written != FileStatus::done) {
    std::cerr << "wavedemo-import: " << options.output
              << (written == FileStatus::cannot_open ? ": cannot create the file"
                  : old_file                         ? ": cannot write the file; the old file is kept"
                                                     : ": cannot write the file; no file was made")
              << "\n";
    return status_refused;
  }
  // Finds the largest number of levels, up to 6, whose power of two fits in the signal: 2 <<
  // levels is the length the next level needs. With 5 samples, 2 and 4 fit but 8 does not, so
  // levels ends at 2.
  int levels = 0;
  while (levels < 6 && (2 << levels) <= data.signal_length) ++levels;
  // Fewer than 3 levels means fewer than 8 samples. This is only a note: the file is already
  // written and the exit status stays 0.
  if (levels < 3) {
    std::cerr << "wavedemo-import: note: " << data.signal_length << " samples allow at most " << levels
              << (levels == 1 ? " level" : " levels") << ": set L to " << levels << " before I\n";
  }
  // A separate limit from the one above, which only asks that the length be large enough. It goes
  // to standard error on every successful import, so output there does not mean failure.
  const int16_t exact = exact_depth_six_taps(data.signal_length);
  std::cerr << "wavedemo-import: " << data.signal_length << " samples rebuild exactly with six taps at up to "
            << exact << (exact == 1 ? " level" : " levels") << "\n";
  return 0;
}
