// wavedemo-lab: the lab's file operations for a script: a named wavelet's angles,
// a signal file from a formula, a thresholded coefficient file.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "files/coef_format.h"
#include "files/safe_write.h"
#include "files/signal_format.h"
#include "files/whole_file.h"
#include "lab/angle_text.h"
#include "lab/formula.h"
#include "lab/lab_command.h"
#include "lab/threshold_file.h"
#include "program/file_prompt.h"

namespace {

// Both failure codes leave through usage_error or refused below, so an operation fails with a
// plain "return usage_error(...)" and main hands the number on as the exit status.
constexpr int status_refused = 1;
constexpr int status_usage = 2;

constexpr const char* usage_text =
    "Usage: wavedemo-lab angles NAME\n"
    "       wavedemo-lab names\n"
    "       wavedemo-lab signal FORMULA [--length N] -o OUT.TXT | --values\n"
    "       wavedemo-lab threshold IN.TXT hard|soft VALUE|universal [--finest K] -o OUT.TXT\n";

// Printed straight after usage_text, which is why the synopsis is not repeated here.
constexpr const char* help_text =
    "Prepares files for wavedemo as its lab does.\n"
    "\n"
    "  angles NAME     print the angles to type for A and B (as the ALPHA and BETA\n"
    "                  fields hold them), then the coefficients a to f they design\n"
    "  names           list the named wavelets\n"
    "  signal FORMULA  write a signal file of N samples (312 by default) from FORMULA\n"
    "                  in n (0 to N - 1), N and t = n / N; see man wavedemo-lab\n"
    "  threshold IN.TXT hard|soft VALUE|universal\n"
    "                  write IN.TXT's coefficients with the details of the K finest\n"
    "                  levels (all by default) thresholded in orthonormal units\n"
    "\n"
    "Options:\n"
    "  --length N      the number of samples, 1 to 312\n"
    "  --values        print the samples to 17 digits, one a line, instead of a file\n"
    "  --finest K      threshold only the K finest levels\n"
    "  -o OUT.TXT      the file to write; an old one is replaced only once the new one\n"
    "                  is stored completely\n"
    "  --help          show this text\n"
    "\n"
    "Exit status: 0 when done, 1 when the input is refused or the file cannot be\n"
    "written, 2 for bad arguments.\n";

// Goes to standard error, as refused does, so that a script capturing standard output gets only
// results.
int usage_error(const std::string& message) {
  std::cerr << "wavedemo-lab: " << message << "\n" << usage_text;
  return status_usage;
}

// For a command that was well formed but cannot be carried out, so the usage is left off.
int refused(const std::string& message) {
  std::cerr << "wavedemo-lab: " << message << "\n";
  return status_refused;
}

// Digits only: a sign, a blank or a decimal point fails. The limit of four characters keeps
// std::stoi from throwing on a number too big for int. "0312" reads as 312, and value is untouched
// on failure. The range is the caller's to check.
bool whole_number(const std::string& text, int& value) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return true;
}

// The words that are not options, and the options' values.
struct Arguments {
  std::vector<std::string> words;
  // Empty stands for "not given", so an option with an empty value counts as absent.
  std::string output, length, finest;
  bool values = false;
};

// Fills a from the arguments after the operation's name and returns 0, or the exit status once the
// problem is reported. Options and words may come in any order, and a repeated option keeps its
// last value.
int split(int argc, char** argv, Arguments& a) {
  for (int k = 2; k < argc; ++k) {
    const std::string arg = argv[k];
    // Points at the field that the next argument fills, or is null when arg takes no value. That
    // next argument is stored unexamined, even if it begins with "--".
    std::string* value = arg == "-o" || arg == "--output" ? &a.output
                         : arg == "--length"              ? &a.length
                         : arg == "--finest"              ? &a.finest
                                                          : nullptr;
    if (arg == "--values") {
      a.values = true;
    } else if (value) {
      if (k + 1 >= argc) return usage_error(arg + " needs a value");
      *value = argv[++k];
    } else if (arg.starts_with("--")) {
      // A formula may begin with a minus: only "--" starts an option.
      return usage_error("unknown option " + arg);
    } else {
      a.words.push_back(arg);
    }
  }
  return 0;
}

int write_or_refuse(const std::string& path, const std::string& text) {
  switch (write_file_safely(path, text)) {
    case FileStatus::done: return 0;
    case FileStatus::cannot_open: return refused("cannot create " + path);
    default: return refused("cannot write " + path + ": the old file is kept");
  }
}

// 17 significant digits are enough to read the same double back. The longest result, such as
// -2.2250738585072014e-308, has 24 characters, so 32 bytes hold it with its terminator.
std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

int angles(const Arguments& a) {
  if (a.words.size() != 1) return usage_error("angles takes one wavelet name");
  const NamedWavelet* w = find_named_wavelet(a.words[0]);
  if (!w) return refused("unknown wavelet '" + a.words[0] + "': see wavedemo-lab names");
  const TypedWavelet typed = typed_named_wavelet(*w);
  std::printf("alpha %s\nbeta %s\n", typed.alpha.c_str(), typed.beta.c_str());
  // The labels count up from 'a', so k = 5 prints f.
  for (int k = 0; k < 6; ++k) std::printf("%c %.17g\n", 'a' + k, typed.wavelet[k]);
  return 0;
}

int names() {
  for (const NamedWavelet& w : named_wavelets())
    std::printf("%s %s\n", std::string(w.name).c_str(), std::string(w.also_known).c_str());
  return 0;
}

int signal(const Arguments& a) {
  if (a.words.size() != 1) return usage_error("signal takes one FORMULA (quote it)");
  // True when both or neither are given. With neither, empty() and !values are both true; with
  // both, both are false; with -o alone they differ and the run goes on.
  if (a.output.empty() == !a.values) return usage_error("give either -o OUT.TXT or --values");
  int length = 312;
  // Without --length the default stays. Otherwise whole_number must run first, since it sets the
  // length that the range tests then read: "0" is a whole number but fails length < 1.
  if (!a.length.empty() && (!whole_number(a.length, length) || length < 1 || length > max_samples))
    return usage_error("--length takes 1 to 312, not " + a.length);
  const SampledSignal s = sample_formula(a.words[0], length);
  if (s.error) {
    // A column above 0 places the error within the formula; otherwise the message stands alone.
    if (s.error->column > 0) return refused("column " + std::to_string(s.error->column) + ": " + s.error->message);
    return refused(s.error->message);
  }
  if (a.values) {
    for (double v : s.samples) std::printf("%.17g\n", v);
    return 0;
  }
  auto data = std::make_unique<SignalFileData>();
  data->signal_length = static_cast<int16_t>(length);
  for (int k = 0; k < length; ++k) data->samples[k] = s.samples[static_cast<std::size_t>(k)];
  return write_or_refuse(a.output, format_signal_file(*data));
}

// Every check comes before the write, so a refused command leaves the output file alone. IN.TXT is
// read whole before that too, so -o may name the same file.
int threshold(const Arguments& a) {
  if (a.words.size() != 3) return usage_error("threshold takes IN.TXT, hard or soft, and a value or universal");
  if (a.output.empty()) return usage_error("no output file: give -o OUT.TXT");
  // The command's own reader checks the mode and the value, as on every surface.
  LabError error;
  // Rebuilds the text of a lab command from the arguments, without the file names: "in.txt soft
  // 0.5 --finest 2" becomes "threshold soft 0.5 finest 2".
  std::string command = "threshold " + a.words[1] + " " + a.words[2];
  if (!a.finest.empty()) command += " finest " + a.finest;
  const std::optional<LabCommand> c = parse_lab_command(command, error);
  // A bad mode or value is an argument error, status 2, found before IN.TXT is opened.
  if (!c) return usage_error(error.message);
  std::string text;
  if (read_whole_file(a.words[0], text) != FileStatus::done) return refused("cannot read " + a.words[0]);
  auto data = std::make_unique<CoefFileData>();
  FormatProblem problem;
  if (!parse_coef_file(text, *data, &problem))
    return refused(a.words[0] + ": " + format_problem_text(problem, "VALUES"));
  // Works on *data in place, and the same object is then checked and written. The messages below
  // quote result.value rather than c->value, because with "universal" no number was typed.
  const ThresholdResult result = threshold_coef_data(*data, {c->mode, c->universal, c->value, c->finest});
  // R would refuse the file, as the program's own writers refuse to write one.
  if (const int not_finite = values_not_finite(*data))
    return refused(a.words[1] + " threshold " + number_text(result.value) + " overflows: " + std::to_string(not_finite) +
                   (not_finite == 1 ? " value" : " values") + " would be no finite number; " + a.output +
                   " is not written");
  // The summary is printed only once the file is stored, so its presence means success.
  if (const int status = write_or_refuse(a.output, format_coef_file(*data))) return status;
  std::printf("threshold %.17g kept %d of %d\n", result.value, result.kept, result.entries);
  return 0;
}

}  // namespace

// The operation must be the first argument, and --help is recognised only in that place. The rest
// is split before the operation is looked up, so a bad option is reported ahead of an unknown
// operation.
int main(int argc, char** argv) {
  if (argc < 2) return usage_error("no operation given");
  const std::string operation = argv[1];
  if (operation == "--help" || operation == "-h") {
    std::cout << usage_text << help_text;
    return 0;
  }
  Arguments a;
  if (const int status = split(argc, argv, a)) return status;
  if (operation == "angles") return angles(a);
  if (operation == "names") return a.words.empty() ? names() : usage_error("names takes nothing more");
  if (operation == "signal") return signal(a);
  if (operation == "threshold") return threshold(a);
  return usage_error("unknown operation " + operation + ": angles, names, signal or threshold");
}
