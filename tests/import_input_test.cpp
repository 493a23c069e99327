// The importer's input read in pieces: from memory (the page's upload), from a
// file read by position and from a pipe, a few bytes at a time, it gives the same
// signal or the same refusal; and a file cut short while it is read is refused
// with a message, never ended by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/import_formats.h"
#include "tests/files_test_dir.h"

namespace {

// The low `bytes` bytes of value, lowest first: le(8000, 2) gives 0x40 0x1F. Higher bits are
// dropped, and bytes may be at most 8, since a 64-bit value cannot be shifted by 64.
std::string le(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

// A 16-bit PCM WAV file, with a chunk of odd size before the data when `list`.
std::string wav16(uint16_t channels, const std::vector<int16_t>& samples, bool list = false) {
  const uint16_t block = static_cast<uint16_t>(2 * channels);
  std::string fmt = le(1, 2) + le(channels, 2) + le(8000, 4) + le(8000u * block, 4) + le(block, 2) + le(16, 2);
  std::string data;
  for (const int16_t s : samples) data += le(static_cast<uint16_t>(s), 2);
  // The LIST chunk declares 3 bytes, and the zero after "abc" is padding its size leaves out. A
  // reader that does not skip the padding looks for "data" one byte too early.
  std::string chunks = "fmt " + le(fmt.size(), 4) + fmt + (list ? "LIST" + le(3, 4) + "abc" + '\0' : "") + "data" +
                       le(data.size(), 4) + data;
  return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// A version 1 .npy header for little-endian float64 of `shape`, padded to 64 bytes.
std::string npy_header(const std::string& shape, bool fortran = false) {
  std::string dict = "{'descr': '<f8', 'fortran_order': " + std::string(fortran ? "True" : "False") +
                     ", 'shape': " + shape + ", }";
  // Ten bytes stand before the dictionary and a newline ends it. For "(200, 3)" it has 61
  // characters: 10 + 61 + 1 = 72, so 56 spaces bring the header to 128. The outer % 64 adds none
  // when the length already fits.
  dict.append((64 - (10 + dict.size() + 1) % 64) % 64, ' ');
  dict += '\n';
  // The explicit length 8 keeps the zero byte that ends the version; a plain C string would stop
  // before it.
  return std::string("\x93NUMPY\x01\x00", 8) + le(dict.size(), 2) + dict;
}

// Values are written in the order given, whatever `fortran` says; the flag only changes which
// element a reader finds where. In a 200 by 3 array, row 150 of column 2 is values[448] in C order
// but values[349] in Fortran order.
std::string npy(const std::string& shape, const std::vector<double>& values, bool fortran = false) {
  std::string out = npy_header(shape, fortran);
  for (const double v : values) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    out += le(bits, 8);
  }
  return out;
}

// Both ends are included, and the format must take an int and then a double: rows(1, 2, "%d,%g\n")
// gives "1,0.5" and "2,1". Column 2 is half of column 1, so a wrong column or row shows in the
// samples.
std::string rows(int from, int to, const std::string& format) {
  std::string out;
  char line[64];
  for (int k = from; k <= to; ++k) {
    std::snprintf(line, sizeof line, format.c_str(), k, k * 0.5);
    out += line;
  }
  return out;
}

struct Outcome {
  bool read = false;
  std::vector<double> samples;
  std::string error;
};

// Samples are copied out only after a successful import, because data ends with this call. After a
// refusal they stay empty and error tells why.
Outcome import_from(ImportInput& input, const ImportOptions& options) {
  Outcome outcome;
  SignalFileData data;
  outcome.read = import_signal(input, options, data, outcome.error);
  if (outcome.read) outcome.samples.assign(data.samples, data.samples + data.signal_length);
  return outcome;
}

// A pipe's reads: the bytes from where the last read ended, never more than `step`.
ImportRead stream_of(const std::string& bytes, std::size_t step) {
  // Copies of the lambda share this position, so the stream goes on where it stopped whichever
  // copy is called.
  auto at = std::make_shared<std::size_t>(0);
  // The descriptor and the offset are ignored, as a pipe has no positions. The bytes are held by
  // reference, so the caller's string must outlive the reader.
  return [&bytes, step, at](int, char* into, std::size_t most, std::uint64_t) {
    // Ten bytes with a step of 7 come as 7, 3 and then 0, which is how read reports the end.
    const std::size_t n = std::min({most, step, bytes.size() - *at});
    std::memcpy(into, bytes.data() + *at, n);
    *at += n;
    return static_cast<ssize_t>(n);
  };
}

// Unlike stream_of it obeys the offset, so the importer may go back; only the length of each read
// is cut to step.
ImportRead short_preads(std::size_t step) {
  return [step](int fd, char* into, std::size_t most, std::uint64_t offset) {
    return pread(fd, into, std::min(most, step), static_cast<off_t>(offset));
  };
}

struct Case {
  const char* name;
  std::string bytes;
  ImportOptions options;
};

// Column and start count from 1. A count of 0 sets no number, so values are taken from start to
// the end of the input.
ImportOptions taking(std::size_t column, std::size_t start, std::size_t count) {
  ImportOptions options;
  options.column = column;
  options.start = start;
  options.count = count;
  return options;
}

}  // namespace

TEST(ImportInput, MemoryFilesAndPipesGiveTheSameSignal) {
  std::vector<int16_t> stereo;
  // The channels differ only in sign, so taking the wrong one shows at once. The 800 values in
  // each exceed the 312 a signal holds, so a case without a count is refused.
  for (int k = 0; k < 800; ++k) stereo.insert(stereo.end(), {static_cast<int16_t>(k), static_cast<int16_t>(-k)});
  std::vector<double> grid;
  for (int k = 0; k < 600; ++k) grid.push_back(k * 0.25);
  const std::string long_line = "1," + std::string(import_line_limit, '5') + "\n";
  // No case states its result: the import from memory is the yardstick, for refusals as well as
  // for samples. The exact messages are checked in RefusalsSayWhereAndHowLong.
  const std::vector<Case> cases = {
      {"a header, line ends of Windows and a byte order mark", "\xEF\xBB\xBFt,v\r\n" + rows(1, 40, "%d,%g\r\n"),
       taking(2, 3, 20)},
      {"semicolons and decimal commas", "Zeit;Wert\n0;1,5\n1;-2,25\n2;7\n", taking(2, 1, 0)},
      {"a window near the end of a long table", rows(1, 20000, "%d,%g\n"), taking(2, 19601, 312)},
      {"a table too long, which says how long", rows(1, 5000, "%d,%g\n"), taking(1, 1, 0)},
      {"a table too long from --start", rows(1, 5000, "%d\t%g\n"), taking(1, 100, 0)},
      {"--count past the end", rows(1, 50, "%d %g\n"), taking(1, 40, 20)},
      {"a bad line before the window", rows(1, 30, "%d,%g\n") + "x,y\n" + rows(31, 400, "%d,%g\n"),
       taking(1, 200, 10)},
      {"a bad line after the window is not read", rows(1, 30, "%d,%g\n") + "x,y\n", taking(1, 2, 10)},
      {"a control byte after the first MiB", rows(1, 150000, "%d,%g\n") + "1,\x1b\n", taking(1, 1, 0)},
      {"a line longer than the limit", rows(1, 3, "%d,%g\n") + long_line + "5,5\n", taking(1, 1, 0)},
      {"a line as long as the limit", std::string(import_line_limit - 1, ' ') + "1\n2\n", taking(1, 1, 0)},
      {"--count auto:3", rows(1, 400, "%d,%g\n"), [] {
         // The count stays 0 here; count_for_levels is set instead.
         ImportOptions o = taking(2, 10, 0);
         o.count_for_levels = 3;
         return o;
       }()},
      {"a WAV channel, a chunk of odd size before the data", wav16(2, stereo, true), taking(2, 400, 312)},
      {"a WAV file too long", wav16(2, stereo), taking(1, 1, 0)},
      {".npy, column 3 of a 2-D array", npy("(200, 3)", grid), taking(3, 5, 100)},
      {".npy in Fortran order", npy("(200, 3)", grid, true), taking(2, 150, 51)},
  };
  TestDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportInput memory(c.bytes);
    const Outcome expected = import_from(memory, c.options);
    put_file("in", c.bytes);
    const int fd = open("in", O_RDONLY);
    ASSERT_GE(fd, 0);
    // Reads of 7 bytes split lines, the 4-byte fields of a WAV header and 8-byte doubles, so
    // values have to be joined across reads.
    ImportInput file(fd, true, c.bytes.size(), short_preads(7));
    const Outcome from_file = import_from(file, c.options);
    close(fd);
    // The descriptor is -1 because stream_of never uses it, and the length is given as 0 because a
    // pipe cannot tell it beforehand.
    ImportInput pipe(-1, false, 0, stream_of(c.bytes, 7));
    const Outcome from_pipe = import_from(pipe, c.options);
    for (const Outcome* got : {&from_file, &from_pipe}) {
      EXPECT_EQ(got->read, expected.read);
      EXPECT_EQ(got->error, expected.error);
      EXPECT_EQ(got->samples, expected.samples);
    }
  }
}

TEST(ImportInput, RefusalsSayWhereAndHowLong) {
  // An empty string means the input was accepted, which the cases expecting "" rely on.
  const auto refusal = [](const std::string& bytes, const ImportOptions& options) {
    ImportInput input(bytes);
    return import_from(input, options).error;
  };
  EXPECT_EQ(refusal(rows(1, 3, "%d,%g\n") + "1," + std::string(2 << 20, '7') + "\n", taking(1, 1, 0)),
            "line 4 is longer than 1 MiB (1048576 bytes), the longest line read");
  // Start 100 skips 99 values, and 5000 - 99 = 4901. With start 1, as in the next case, the
  // message leaves that part out.
  EXPECT_EQ(refusal(rows(1, 5000, "%d,%g\n"), taking(1, 100, 0)),
            "the input has 5000 values, 4901 from --start; a signal holds at most 312: choose some with --start "
            "and --count");
  EXPECT_EQ(refusal(rows(1, 5000, "%d,%g\n"), taking(1, 1, 400)),
            "the input has 5000 values; a signal holds at most 312: choose some with --start and --count");
  // The spaces and the digit together are exactly import_line_limit bytes; the newline is not
  // counted.
  EXPECT_EQ(refusal(std::string(import_line_limit - 1, ' ') + "1\n2\n", taking(1, 1, 0)), "");
  // Past the window nothing is read, so a bad line there goes unseen.
  EXPECT_EQ(refusal(rows(1, 30, "%d,%g\n") + "x,y\n", taking(1, 2, 10)), "");
  EXPECT_EQ(refusal(rows(1, 30, "%d,%g\n") + "x,y\n", taking(1, 2, 0)), "line 31: 'x' is not a number");
}

// A pipe's length is known only once it ends, and it cannot go back.
TEST(ImportInput, APipeIsReadForwardToTheValuesTaken) {
  std::vector<double> grid(600, 0.5);
  const std::string short_array = npy("(700,)", grid);
  ImportInput file(short_array);
  // Memory has a known length, so the shape is checked against it first: the file is refused
  // although the 300 values asked for are there.
  EXPECT_EQ(import_from(file, taking(1, 1, 300)).error,
            "the data is cut short: the shape needs 700 x 1 values, the file holds 600");
  ImportInput before_the_cut(-1, false, 0, stream_of(short_array, 4096));
  EXPECT_TRUE(import_from(before_the_cut, taking(1, 1, 300)).read);
  ImportInput across_the_cut(-1, false, 0, stream_of(short_array, 4096));
  // Elements 550 to 649 are asked for and 600 exist. The message counts from 0, so [600] is the
  // first one missing.
  EXPECT_EQ(import_from(across_the_cut, taking(1, 550, 100)).error, "the input ends before element [600]");

  // The format after the data: a pipe has passed the samples by the time it is read.
  const std::string fmt = le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
  const std::string chunks = "data" + le(8, 4) + std::string(8, '\1') + "fmt " + le(16, 4) + fmt;
  const std::string bytes = "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
  ImportInput memory(bytes);
  EXPECT_TRUE(import_from(memory, taking(1, 1, 0)).read);
  ImportInput pipe(-1, false, 0, stream_of(bytes, 4096));
  // Twelve bytes of RIFF header and eight of chunk header come before the samples, so the first
  // sample is byte 21, counted from 1. Memory can return to it once the format is known.
  EXPECT_EQ(import_from(pipe, taking(1, 1, 0)).error,
            "byte 21 is needed again, and a pipe cannot go back: give the file by name");
}

// The importer in a child process, on a large file that is cut short after its
// first read: the child must end with status 1 and a message, not by a signal
// (as a mapping of the file would end it).
TEST(ImportInput, AFileCutShortWhileReadIsRefused) {
  constexpr std::uint64_t data_size = std::uint64_t{64} << 20;
  const std::string wav_head = "RIFF" + le(36 + data_size, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                               le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(data_size, 4);
  const std::string npy_head = npy_header("(" + std::to_string(data_size / 8) + ",)");
  struct Large {
    const char* name;
    std::string head;
    // Chosen far into the data, so the importer still needs bytes beyond the first 4096 when the
    // file is cut.
    std::size_t start;
  };
  const Large files[] = {
      {"WAV", wav_head, static_cast<std::size_t>(data_size / 2 - 400)},
      {".npy", npy_head, static_cast<std::size_t>(data_size / 8 - 400)},
      {"text", rows(1, 300000, "%d,%g\n"), 290000},
  };
  TestDirectory dir;
  for (const Large& large : files) {
    SCOPED_TRACE(large.name);
    const std::string path = (dir.path() / "large").string();
    put_file(path, large.head);
    // The binary files are sparse: their header, then zeros.
    const std::uint64_t size = large.head.size() + (large.head.size() < data_size ? data_size : 0);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
    int message[2];
    ASSERT_EQ(pipe(message), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(message[0]);
      const int fd = open(path.c_str(), O_RDONLY);
      int reads = 0;
      ImportInput input(fd, true, size, [&](int descriptor, char* into, std::size_t most, std::uint64_t offset) {
        // The first read sees the whole file; the cut comes just before the second, when the
        // importer already relies on the old size. Status 3 sets a failed truncate apart from a
        // refusal.
        if (++reads == 2 && truncate(path.c_str(), 4096) != 0) _exit(3);
        return pread(descriptor, into, most, static_cast<off_t>(offset));
      });
      const Outcome outcome = import_from(input, taking(1, large.start, 312));
      const ssize_t written = write(message[1], outcome.error.data(), outcome.error.size());
      // Status 1 means refused and the message sent; a successful import gives 0 and fails the
      // test. _exit ends the child here, without running the parent's exit handlers or flushing
      // output buffers copied by fork.
      _exit(outcome.read || written < 0 ? 0 : 1);
    }
    // While the parent holds a write end open, the pipe never reports its end and the loop below
    // would wait forever.
    close(message[1]);
    std::string said;
    char chunk[256];
    for (ssize_t got; (got = read(message[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<std::size_t>(got));
    close(message[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child exited by itself, so this is asserted before
    // it is read.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(said, "the file became shorter while it was read: it had " + std::to_string(size) +
                        " bytes, now 4096");
  }
}
