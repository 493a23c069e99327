/*
 * The four file commands run here as a user would meet them: a name is queued as key presses, the
 * command reads or writes the file, and the resulting state, disk contents and display log are
 * examined. The fixture prepares a session with distinct data on both sides and clears the log
 * before each test. Snapshots taken around a command show whether it changed the state. A refused
 * or cancelled command must leave state and files as they were, and a refusal must also show its
 * message.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "program/file_commands.h"
#include "display/levels_view.h"
#include "display/screen_setup.h"
#include "engine/decompose.h"
#include "files/coef_format.h"
#include "files/signal_format.h"
#include "files_test_dir.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "program_support.h"
#include "state/app_state.h"

namespace {

// Everything a file command may change, to show that a refusal changed nothing.
struct Snapshot {
  int16_t signal_length;
  int16_t levels;
  std::vector<double> values;
  std::string names;
  // The addresses tell whether a pyramid's storage was replaced, even when the new one holds equal
  // values.
  const double* decomposition_coefficients;
  const double* reconstruction_coefficients;
  // Doubles are compared by value here, so two snapshots that hold a NaN are never equal.
  bool operator==(const Snapshot&) const = default;
};

// Values are appended level by level in a fixed order, as snapshots are compared position by
// position. A changed number of levels or entries changes the length of the list and so also
// shows.
void add_pyramid(std::vector<double>& values, const Pyramid& pyramid) {
  for (int16_t i = 0; i < pyramid.levels; ++i) {
    for (int16_t j = 0; j < pyramid.band_size(i); ++j) {
      values.push_back(pyramid.bands[i].approximation[j]);
      values.push_back(pyramid.bands[i].detail[j]);
    }
  }
}

Snapshot snapshot(const AppState& app) {
  Snapshot s{app.signal_length, app.levels, {}, {}, app.decomposition.pyramid.coefficients.get(),
             app.reconstruction.pyramid.coefficients.get()};
  for (const TransformSide* side : {&app.decomposition, &app.reconstruction}) {
    s.values.insert(s.values.end(), {side->alpha, side->beta});
    // The whole buffer is recorded, not just the samples in use, so that a stray write behind the
    // signal is noticed.
    s.values.insert(s.values.end(), side->signal, side->signal + signal_capacity);
    add_pyramid(s.values, side->pyramid);
    // The separator keeps apart pairs of names that would read the same when joined.
    s.names += std::string(side->signal_name) + "|" + side->coef_name + "|";
  }
  return s;
}

bool all_zero(const Pyramid& pyramid) {
  std::vector<double> values;
  add_pyramid(values, pyramid);
  for (double v : values) {
    if (v != 0.0) return false;
  }
  return true;
}

// The tolerance is relative, so an expected 0.0 must be met exactly.
void expect_15_digits(double expected, double actual) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-14) << expected;
}

// The state of a session in progress: angles set, the signal decomposed, the
// coefficients copied across, a reconstruction signal, earlier file names.
class FileCommands : public ::testing::Test {
 protected:
  AppState app;
  void SetUp() override {
    // The order matters: the headless adapter has to be in place before graphics_setup runs, and
    // the layout is filled before levels are drawn with it.
    headless_install(adapter_vga);
    ASSERT_EQ(graphics_setup(app.layout), 0);
    init_state(app);
    app.help_page = 0;
    draw_levels(app);
    app.decomposition.alpha = 0.7;
    app.decomposition.beta = -1.2;
    // The filters follow from the angles, so they are redesigned after the angles change and
    // before decompose uses them.
    redesign_side(app, app.decomposition);
    TransformSide& dec = app.decomposition;
    decompose(dec.signal, app.signal_length, dec.lowpass, dec.highpass, dec.filter_length, app.levels,
              dec.pyramid);
    pyramid_copy(app.reconstruction.pyramid, dec.pyramid);
    // A third of the input keeps the two signals apart, so a test can tell which one a command
    // wrote or read.
    for (int i = 0; i < max_samples; ++i) app.reconstruction.signal[i] = dec.signal[i] / 3.0;
    for (TransformSide* side : {&app.decomposition, &app.reconstruction}) {
      std::strcpy(side->signal_name, "OLD.SIG");
      std::strcpy(side->coef_name, "OLD.COF");
    }
    // Drawing during set-up also goes to the log; clearing it leaves only what the command under
    // test produces.
    headless_clear_log();
  }

  // The message in the panel's bottom row, the beep and the pause, in that order.
  void expect_refusal(const std::string& message) {
    // The three entries are searched for as one piece, which proves their order and that no other
    // output came between them. The closing quote is part of the match, so callers must pass the
    // message with its trailing spaces.
    const std::string shown = "text 328 " + std::to_string(app.layout.panel_row[7]) + " stroked \"" +
                              message + "\"\n" + std::string(one_beep) + "delay 1000\n";
    EXPECT_NE(headless_log().find(shown), std::string::npos) << headless_log();
  }

  // The relative file names in the tests resolve inside this directory. GoogleTest builds a new
  // fixture for each test, so files don't carry over.
  TestDirectory dir;
};

// The output signal is written and read back as the input, so the input ends up holding the
// thirds. The second name is typed in lower case, yet it finds the file and is stored in upper
// case.
TEST_F(FileCommands, SignalRoundTrip) {
  type("OUT.TXT");
  write_output_signal(app);
  EXPECT_STREQ(app.reconstruction.signal_name, "OUT.TXT");
  type("out.txt");
  read_input_signal(app);
  EXPECT_STREQ(app.decomposition.signal_name, "OUT.TXT");
  EXPECT_EQ(app.signal_length, 312);
  for (int i = 0; i < max_samples; ++i) {
    expect_15_digits(app.reconstruction.signal[i], app.decomposition.signal[i]);
  }
  EXPECT_EQ(headless_log().find("beep"), std::string::npos);
}

TEST_F(FileCommands, FourSamplesOfTheSineAsWritten) {
  // The pyramids are replaced along with the signal length and levels, because their sizes depend
  // on both.
  replace_pyramids(app, 4, 1);
  app.signal_length = 4;
  app.levels = 1;
  for (int i = 0; i < 4; ++i) app.reconstruction.signal[i] = app.decomposition.signal[i];
  type("SINE4.TXT");
  write_output_signal(app);
  // The count comes first, then one sample a line with 14 decimals, which makes 15 significant
  // digits.
  EXPECT_EQ(file_text("SINE4.TXT"),
            "4\n0.00000000000000e+00\n6.27905195293134e-02\n1.25333233564304e-01\n1.87381314585725e-01\n");
}

TEST_F(FileCommands, CoefficientRoundTrip) {
  // The file carries only the coarsest approximation, so this mark in a finer one must survive the
  // read.
  app.reconstruction.pyramid.bands[0].approximation[3] = 42.0;
  const Snapshot before = snapshot(app);
  type("COEF.TXT");
  write_coefficients(app);
  EXPECT_STREQ(app.decomposition.coef_name, "COEF.TXT");
  const std::string text = file_text("COEF.TXT");
  // With tails, the bands have 161, 83 and 44 entries. The three details and the coarsest
  // approximation make 161 + 83 + 44 + 44 = 332 lines, and the header and the angles add two.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 334);
  EXPECT_EQ(text.substr(0, text.find('\n')), "312   3");

  // Clear what R brings back, so that the comparison shows it was read.
  pyramid_zero(app.reconstruction.pyramid);
  // Zeroing the pyramid wiped the mark too, so it is set again.
  app.reconstruction.pyramid.bands[0].approximation[3] = 42.0;
  type("COEF.TXT");
  read_coefficients(app);
  const TransformSide& dec = app.decomposition;
  const TransformSide& rec = app.reconstruction;
  EXPECT_STREQ(rec.coef_name, "COEF.TXT");
  expect_15_digits(dec.alpha, rec.alpha);
  expect_15_digits(dec.beta, rec.beta);
  for (int16_t i = 0; i < 3; ++i) {
    for (int16_t j = 0; j < band_entries(312, i); ++j) {
      expect_15_digits(dec.pyramid.bands[i].detail[j], rec.pyramid.bands[i].detail[j]);
    }
  }
  for (int16_t j = 0; j < band_entries(312, 2); ++j) {
    expect_15_digits(dec.pyramid.bands[2].approximation[j], rec.pyramid.bands[2].approximation[j]);
  }
  const Snapshot after = snapshot(app);
  // The file has the length and levels already in use, so neither pyramid may be reallocated.
  EXPECT_EQ(after.decomposition_coefficients, before.decomposition_coefficients);
  EXPECT_EQ(after.reconstruction_coefficients, before.reconstruction_coefficients);
  EXPECT_EQ(rec.pyramid.bands[0].approximation[3], 42.0) << "finer approximations are kept";
}

TEST_F(FileCommands, ShorterSignalRebuildsBothPyramids) {
  // The read must clear samples 256 to 311, left from the longer signal, but not touch entries
  // from max_samples on. The value 7.0 makes any write there visible.
  for (int i = max_samples; i < signal_capacity; ++i) app.decomposition.signal[i] = 7.0;
  const std::vector<double> output(app.reconstruction.signal, app.reconstruction.signal + signal_capacity);
  SignalFileData file;
  file.signal_length = 256;
  for (int i = 0; i < 256; ++i) file.samples[i] = i + 0.5;
  put_file("S256.TXT", format_signal_file(file));
  type("S256.TXT");
  read_input_signal(app);
  EXPECT_EQ(app.signal_length, 256);
  EXPECT_EQ(app.levels, 3);
  EXPECT_TRUE(all_zero(app.decomposition.pyramid));
  EXPECT_TRUE(all_zero(app.reconstruction.pyramid));
  // This looks at the last tail entry of the coarsest band by its new size, independently of the
  // size the pyramid itself reports.
  EXPECT_EQ(app.decomposition.pyramid.bands[2].detail[band_entries(256, 2) - 1], 0.0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(app.decomposition.signal[i], i + 0.5);
  for (int i = 256; i < max_samples; ++i) EXPECT_EQ(app.decomposition.signal[i], 0.0);
  for (int i = max_samples; i < signal_capacity; ++i) EXPECT_EQ(app.decomposition.signal[i], 7.0);
  EXPECT_EQ(std::vector<double>(app.reconstruction.signal, app.reconstruction.signal + signal_capacity),
            output);

  // The same count again changes the samples only.
  app.reconstruction.pyramid.bands[1].detail[2] = 5.0;
  Snapshot before = snapshot(app);
  file.samples[0] = -1.0;
  put_file("S256.TXT", format_signal_file(file));
  type("S256.TXT");
  read_input_signal(app);
  EXPECT_EQ(app.decomposition.signal[0], -1.0);
  // The first sample was 0.5 in the earlier file. Putting it back leaves the sample as the only
  // permitted difference, so the comparison proves that the pyramids, including the 5.0 set above,
  // stayed in place.
  app.decomposition.signal[0] = 0.5;
  EXPECT_EQ(snapshot(app), before);
}

TEST_F(FileCommands, MoreLevelsFromACoefficientFile) {
  CoefFileData file;
  file.signal_length = 312;
  file.levels = 4;
  file.alpha = 0.25;
  file.beta = -0.5;
  for (int16_t i = 0; i < 4; ++i) {
    for (int j = 0; j < band_entries(312, i); ++j) file.detail[i][j] = 100 * i + j + 1;
  }
  // Negative values can't be mistaken for the details, which are all positive.
  for (int j = 0; j < band_entries(312, 3); ++j) file.approximation[j] = -j - 1;
  put_file("L4.TXT", format_coef_file(file));
  type("L4.TXT");
  read_coefficients(app);
  EXPECT_EQ(app.levels, 4);
  EXPECT_EQ(app.signal_length, 312);
  EXPECT_EQ(app.reconstruction.alpha, 0.25);
  EXPECT_EQ(app.reconstruction.beta, -0.5);
  // Going from 3 to 4 levels rebuilds the pyramids on both sides, which discards the earlier
  // decomposition even though the file is meant for the other side.
  EXPECT_TRUE(all_zero(app.decomposition.pyramid));
  const LevelBands* bands = app.reconstruction.pyramid.bands;
  for (int16_t i = 0; i < 4; ++i) {
    for (int j = 0; j < band_entries(312, i); ++j) {
      EXPECT_EQ(bands[i].detail[j], file.detail[i][j]);
      // Approximations finer than level 3 aren't in the file, so they stay at the zeros of the new
      // pyramid.
      EXPECT_EQ(bands[i].approximation[j], i == 3 ? file.approximation[j] : 0.0);
    }
  }
}

TEST_F(FileCommands, ShorterCoefficientFileLeavesNoOldSamplesBehindTheInput) {
  CoefFileData file;
  file.signal_length = 256;
  file.levels = 3;
  put_file("N256.TXT", format_coef_file(file));
  // A coefficient file holds no samples, but it does change the signal length. The first 256 input
  // samples must therefore be kept, and this copy is what they are compared with.
  std::vector<double> input(app.decomposition.signal, app.decomposition.signal + signal_capacity);
  type("N256.TXT");
  read_coefficients(app);
  ASSERT_EQ(app.signal_length, 256);
  for (int i = 0; i < signal_capacity; ++i) {
    // Entries from 256 on would be read as the input's zero tail by the next E.
    EXPECT_EQ(app.decomposition.signal[i], i < 256 ? input[i] : 0.0) << i;
  }
}

TEST_F(FileCommands, InvalidFilesChangeNothing) {
  std::string values;
  // With 400 values after it, a count such as 313 is refused for being out of range and not
  // because values run out.
  for (int i = 0; i < 400; ++i) values += " 1.5";
  // The last case gives its length of 7 explicitly, because the string would otherwise end at the
  // first zero byte.
  const std::string cases[] = {
      "",
      "313" + values,
      "4" + values,  // too short for 3 levels
      "8 1 2 3 nan 5 6 7 8",
      "312 0 x",
      "312 3 0 0 1 2",
      std::string("\x7f" "ELF\0\0\0", 7),
  };
  for (const std::string& text : cases) {
    put_file("BAD.TXT", text);
    // Both readers get every text, including those written with the other format in mind, and each
    // must refuse it.
    for (auto command : {read_input_signal, read_coefficients}) {
      const Snapshot before = snapshot(app);
      // Without this, the refusal of an earlier pass could satisfy the search for the message.
      headless_clear_log();
      type("BAD.TXT");
      command(app);
      EXPECT_EQ(snapshot(app), before) << text.substr(0, 20);
      expect_refusal("CANNOT READ THIS FILE         ");
    }
  }
}

TEST_F(FileCommands, MissingFilesAndCancelledEntriesChangeNothing) {
  for (auto command : {read_input_signal, write_output_signal, read_coefficients, write_coefficients}) {
    const Snapshot before = snapshot(app);
    headless_clear_log();
    // The folder doesn't exist, so the writing commands can't create the file either and give the
    // same message as the reading ones.
    type("MISSING/FILE.TXT");
    command(app);
    EXPECT_EQ(snapshot(app), before);
    expect_refusal("CANNOT OPEN THIS FILE         ");

    headless_clear_log();
    // Escape ends the entry in place of the usual final key. That is no error, so no message may
    // appear, and the empty queue shows that the entry took all the keys.
    type("A.TXT", key_esc);
    command(app);
    EXPECT_EQ(snapshot(app), before);
    EXPECT_EQ(headless_log().find("CANNOT"), std::string::npos);
    EXPECT_EQ(headless_queued(), 0u);
  }
  EXPECT_EQ(listing(dir.path()), "");
}

TEST_F(FileCommands, FailedWritesKeepTheOldFileAndName) {
  // This Linux device can be opened, but writes to it fail for lack of space, so the failure comes
  // after the open has succeeded.
  type("/dev/full");
  write_output_signal(app);
  expect_refusal("CANNOT WRITE THIS FILE        ");
  EXPECT_STREQ(app.reconstruction.signal_name, "OLD.SIG");

  // W over the file-size limit, in a child that reports through its exit status.
  put_file("coef.txt", "old contents\r\n");
  // The file-size limit applies to the whole process, and an unprivileged one can't raise its hard
  // limit again, so it is set in a child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The coefficient file has 334 lines and takes far more than 1000 bytes, so the limit is
    // crossed partway.
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    type("COEF.TXT");
    write_coefficients(app);
    const bool reported = headless_log().find("\"CANNOT WRITE THIS FILE        \"") != std::string::npos;
    // Unlike exit, _exit runs no exit handlers or destructors, so the child doesn't go on with the
    // parent's tests or clean-up. Failed expectations in the child wouldn't reach the parent,
    // which is why the result travels in the status.
    _exit(reported && std::strcmp(app.decomposition.coef_name, "OLD.COF") == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Crossing the limit raises SIGXFSZ, whose default action kills the process. Requiring a normal
  // exit rules that out as well.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(file_text("coef.txt"), "old contents\r\n");
  // The listing also shows that no partly written file is left beside the old one.
  EXPECT_EQ(listing(dir.path()), "coef.txt ");
}

TEST_F(FileCommands, NamesMatchWhateverTheCaseOnDisk) {
  SignalFileData file;
  file.signal_length = 8;
  file.samples[3] = 2.5;
  put_file("sig.txt", format_signal_file(file));
  type("sig.txt");
  read_input_signal(app);
  EXPECT_STREQ(app.decomposition.signal_name, "SIG.TXT");
  EXPECT_EQ(app.signal_length, 8);
  EXPECT_EQ(app.decomposition.signal[3], 2.5);

  // The name is stored in upper case but the existing lower-case file is overwritten, so the
  // folder must not gain a second file. Its header has the length 8 from the signal read above.
  put_file("coef.txt", "old");
  type("coef.txt");
  write_coefficients(app);
  EXPECT_STREQ(app.decomposition.coef_name, "COEF.TXT");
  EXPECT_EQ(listing(dir.path()), "coef.txt sig.txt ");
  EXPECT_EQ(file_text("coef.txt").substr(0, 6), "8   3\n");
}

// Extreme values go out and come back; what could not come back is not written.
TEST_F(FileCommands, WhatIsWrittenReadsBack) {
  const double largest = std::numeric_limits<double>::max();
  // Rounded to 15 digits, the largest double becomes 1.79769313486232e+308, which is beyond the
  // range and couldn't be read back. Below, it must nevertheless return exactly.
  const double values[] = {largest, -largest, std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::min(), 1.797693134862315e308, -0.0};
  replace_pyramids(app, 8, 3);
  app.signal_length = 8;
  for (int i = 0; i < 8; ++i) app.reconstruction.signal[i] = values[i % 6];
  type("EXTREME.TXT");
  write_output_signal(app);
  type("EXTREME.TXT");
  read_input_signal(app);
  EXPECT_EQ(headless_log().find("CANNOT"), std::string::npos) << headless_log();
  EXPECT_STREQ(app.decomposition.signal_name, "EXTREME.TXT");
  // For the smallest subnormal the tolerance itself underflows to zero, so that value must match
  // exactly.
  for (int i = 0; i < 8; ++i) expect_15_digits(values[i % 6], app.decomposition.signal[i]);
  EXPECT_EQ(app.decomposition.signal[0], largest);
  EXPECT_EQ(app.decomposition.signal[1], -largest);

  for (int i = 0; i < 8; ++i) app.decomposition.pyramid.bands[0].detail[i] = values[i % 6];
  type("EXTREME.COF");
  write_coefficients(app);
  type("EXTREME.COF");
  read_coefficients(app);
  EXPECT_EQ(headless_log().find("CANNOT"), std::string::npos) << headless_log();
  EXPECT_EQ(app.reconstruction.pyramid.bands[0].detail[0], largest);
}

TEST_F(FileCommands, ValuesThatAreNoNumbersAreNotWritten) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (const double bad : {std::nan(""), -std::nan(""), infinity, -infinity}) {
    put_file("out.txt", "old\n");
    app.reconstruction.signal[5] = bad;
    headless_clear_log();
    type("OUT.TXT");
    write_output_signal(app);
    expect_refusal("CANNOT WRITE THIS FILE        ");
    EXPECT_STREQ(app.reconstruction.signal_name, "OLD.SIG");
    app.reconstruction.signal[5] = 0.0;

    // The last entry of the coarsest approximation, tail included, and an angle.
    for (double* value : {&app.decomposition.pyramid.bands[2].approximation[band_entries(312, 2) - 1],
                          &app.decomposition.beta}) {
      // Each value is restored before the next pass, so that the second refusal can only come from
      // the angle.
      const double kept = *value;
      *value = bad;
      headless_clear_log();
      type("OUT.TXT");
      write_coefficients(app);
      expect_refusal("CANNOT WRITE THIS FILE        ");
      EXPECT_STREQ(app.decomposition.coef_name, "OLD.COF");
      *value = kept;
    }
    // Three refused writes have gone by at this point, and the earlier file must have outlived
    // them without any leftover next to it.
    EXPECT_EQ(file_text("out.txt"), "old\n");
    EXPECT_EQ(listing(dir.path()), "out.txt ");
  }
}

// Where the name's last part must be a file, a folder of the same name in
// another case is passed over.
TEST_F(FileCommands, FoldersDoNotShadowFiles) {
  SignalFileData file;
  file.signal_length = 8;
  file.samples[2] = 7.5;
  // On a file system that tells case apart, the folder and the file can coexist, and the typed
  // SIG.TXT matches both when case is ignored.
  std::filesystem::create_directory("Sig.txt");
  put_file("sig.txt", format_signal_file(file));
  type("SIG.TXT");
  read_input_signal(app);
  EXPECT_EQ(headless_log().find("CANNOT"), std::string::npos) << headless_log();
  EXPECT_EQ(app.decomposition.signal[2], 7.5);

  std::filesystem::create_directory("Out.txt");
  put_file("out.txt", "old\n");
  type("OUT.TXT");
  write_output_signal(app);
  EXPECT_EQ(headless_log().find("CANNOT"), std::string::npos) << headless_log();
  // The count is 8 because the signal read above set the length, so this half of the test relies
  // on the first.
  EXPECT_EQ(file_text("out.txt").substr(0, 2), "8\n");
  EXPECT_TRUE(std::filesystem::is_directory("Out.txt"));
}

}  // namespace
