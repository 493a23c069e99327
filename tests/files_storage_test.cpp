#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "files/safe_write.h"
#include "files/whole_file.h"
#include "files_test_dir.h"

namespace {

mode_t mode_of(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(FilesStorage, CreatesAndReplacesFiles) {
  TestDirectory dir;
  const mode_t mask = umask(022);
  EXPECT_EQ(write_file_safely("NEW.TXT", "4\n1\n"), FileStatus::done);
  EXPECT_EQ(file_text("NEW.TXT"), "4\n1\n");
  EXPECT_EQ(mode_of("NEW.TXT"), 0644u);

  put_file("old.txt", "old contents, longer than the new\n");
  chmod("old.txt", 0600);
  EXPECT_EQ(write_file_safely("old.txt", "new\n"), FileStatus::done);
  EXPECT_EQ(file_text("old.txt"), "new\n");
  EXPECT_EQ(mode_of("old.txt"), 0600u);

  std::filesystem::create_directory("sub");
  put_file("sub/real.txt", "x");
  std::filesystem::create_symlink("sub/real.txt", "link.txt");
  EXPECT_EQ(write_file_safely("link.txt", "through the link\n"), FileStatus::done);
  EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
  EXPECT_EQ(file_text("sub/real.txt"), "through the link\n");

  EXPECT_EQ(listing(dir.path()), "NEW.TXT link.txt old.txt sub ");
  EXPECT_EQ(listing(dir.path() / "sub"), "real.txt ");
  umask(mask);
}

TEST(FilesStorage, WhatCannotBeOpenedIsLeftAlone) {
  TestDirectory dir;
  std::filesystem::create_directory("sub");
  EXPECT_EQ(write_file_safely("sub", "x"), FileStatus::cannot_open);
  EXPECT_EQ(write_file_safely("missing/NEW.TXT", "x"), FileStatus::cannot_open);
  EXPECT_EQ(listing(dir.path()), "sub ");
  EXPECT_EQ(listing(dir.path() / "sub"), "");
}

TEST(FilesStorage, DevicesAreWrittenInPlace) {
  EXPECT_EQ(write_file_safely("/dev/null", "4\n1\n2\n3\n4\n"), FileStatus::done);
  EXPECT_EQ(write_file_safely("/dev/full", "4\n1\n2\n3\n4\n"), FileStatus::cannot_write);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// Files that must also reach another store (the page's): when that fails the
// write is undone, whether it replaced a file or made a new one.
TEST(FilesStorage, AWriteTheKeeperCannotKeepIsUndone) {
  TestDirectory dir;
  put_file("COEF.TXT", "old\n");
  static bool keeps;
  static std::vector<std::string> asked;
  set_write_keeper([](const std::string& path) {
    asked.push_back(path);
    if (!keeps) errno = ENOSPC;
    return keeps;
  });
  keeps = false;
  errno = 0;
  EXPECT_EQ(write_file_safely("COEF.TXT", "new\n"), FileStatus::cannot_write);
  EXPECT_EQ(errno, ENOSPC) << "the keeper's reason reaches the note, not the undoing's";
  EXPECT_EQ(write_file_safely("NEW.TXT", "new\n"), FileStatus::cannot_write);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(file_text("COEF.TXT"), "old\n");
  EXPECT_EQ(listing(dir.path()), "COEF.TXT ");
  EXPECT_EQ(write_file_safely("missing/NEW.TXT", "x"), FileStatus::cannot_open);
  EXPECT_EQ(asked, (std::vector<std::string>{"COEF.TXT", "NEW.TXT"})) << "only a write that was done needs keeping";
  keeps = true;
  EXPECT_EQ(write_file_safely("COEF.TXT", "new\n"), FileStatus::done);
  EXPECT_EQ(file_text("COEF.TXT"), "new\n");
  set_write_keeper(nullptr);
}

// The limit is set in a child, which reports the result as its exit status.
TEST(FilesStorage, WriteBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  TestDirectory dir;
  const std::string old_text = "old\r\ncontents\r\n";
  put_file("COEF.TXT", old_text);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(static_cast<int>(write_file_safely("COEF.TXT", std::string(1000, '1'))));
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(FileStatus::cannot_write));
  EXPECT_EQ(file_text("COEF.TXT"), old_text);
  EXPECT_EQ(listing(dir.path()), "COEF.TXT ");
}

TEST(FilesStorage, ReadsWholeFilesAndRefusesWhatIsNoFile) {
  TestDirectory dir;
  put_file("a.txt", "2\r\n1\r\n2\r\n");
  std::string text = "stale";
  EXPECT_EQ(read_whole_file("a.txt", text), FileStatus::done);
  EXPECT_EQ(text, "2\r\n1\r\n2\r\n");
  EXPECT_EQ(read_whole_file("missing.txt", text), FileStatus::cannot_open);
  std::filesystem::create_directory("sub");
  EXPECT_EQ(read_whole_file("sub", text), FileStatus::cannot_open);
  // A pipe nobody writes to reads as empty instead of waiting for ever.
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  EXPECT_EQ(read_whole_file("pipe", text), FileStatus::done);
  EXPECT_EQ(text, "");
}

TEST(FilesStorage, LongFileIsCutBetweenTokens) {
  TestDirectory dir;
  std::string text(read_limit - 3, ' ');
  text += "12345 6";
  put_file("long.txt", text);
  std::string read;
  EXPECT_EQ(read_whole_file("long.txt", read), FileStatus::done);
  EXPECT_EQ(read, std::string(read_limit - 3, ' '));
}

// A pipe that gives nothing, or does not end, is refused within the time limit.
// The reads run in a child that an alarm ends should they block.
TEST(FilesStorage, PipesThatDoNotEndAreRefusedInTime) {
  TestDirectory dir;
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  struct Case {
    const char* what;
    const char* sent;  // written before the reader looks; the writer stays open
    bool writer_closes;
    FileStatus expected;
  };
  const Case cases[] = {
      {"a writer that sends nothing", "", false, FileStatus::cannot_read},
      {"a writer that sends part and stays", "4\n1\n", false, FileStatus::cannot_read},
      {"a writer that sends all and ends", "4\n1\n2\n3\n4\n", true, FileStatus::done},
  };
  for (const Case& c : cases) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(10);
      // Read and write ends at once, so that neither open waits for the other.
      const int writer = open("pipe", O_RDWR);
      const std::string sent = c.sent;
      if (writer < 0 || write(writer, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) _exit(100);
      std::string text;
      int held = writer;
      if (c.writer_closes) {
        // The reader must see the end: open it first, then close every writer.
        held = open("pipe", O_RDONLY | O_NONBLOCK);
        close(writer);
      }
      const FileStatus status = read_whole_file("pipe", text);
      close(held);
      _exit(static_cast<int>(status));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(c.expected)) << c.what;
  }
}

TEST(FilesStorage, LinksAreWrittenThroughAndStay) {
  TestDirectory dir;
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("sub/new.txt", "dangling.txt");
  std::filesystem::create_symlink("../chained.txt", "sub/second");
  std::filesystem::create_symlink("sub/second", "first.txt");
  std::filesystem::create_symlink("loop.txt", "loop.txt");
  std::filesystem::create_symlink("nowhere/new.txt", "into-missing-folder.txt");
  EXPECT_EQ(write_file_safely("dangling.txt", "made\n"), FileStatus::done);
  EXPECT_EQ(file_text("sub/new.txt"), "made\n");
  EXPECT_EQ(write_file_safely("first.txt", "chained\n"), FileStatus::done);
  EXPECT_EQ(file_text("chained.txt"), "chained\n");
  EXPECT_EQ(write_file_safely("loop.txt", "x"), FileStatus::cannot_open);
  EXPECT_EQ(write_file_safely("into-missing-folder.txt", "x"), FileStatus::cannot_open);
  for (const char* link : {"dangling.txt", "first.txt", "sub/second", "loop.txt", "into-missing-folder.txt"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
  }
  EXPECT_EQ(listing(dir.path()), "chained.txt dangling.txt first.txt into-missing-folder.txt loop.txt sub ");
  EXPECT_EQ(listing(dir.path() / "sub"), "new.txt second ");
}

// What a killed write leaves is removed by the next write into that folder;
// nothing else is, however like it it looks.
TEST(FilesStorage, StaleTemporariesAreRemovedBeforeAWrite) {
  TestDirectory dir;
  const auto age = [](const char* name, int seconds) {
    const timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    utimensat(AT_FDCWD, name, times, AT_SYMLINK_NOFOLLOW);
  };
  for (const char* name : {".wavedemo-tmp-OUT.TXT.a1b2c3", ".wavedemo-tmp-x", ".wavedemo-tmp-young",
                           ".wavedemo-tmp-foreign", ".OUT.TXT.d4e5f6", "wavedemo-tmp-plain"}) {
    put_file(name, "left over");
  }
  std::filesystem::create_directory(".wavedemo-tmp-folder");
  std::filesystem::create_symlink("OUT.TXT", ".wavedemo-tmp-link");
  for (const char* name : {".wavedemo-tmp-OUT.TXT.a1b2c3", ".wavedemo-tmp-x", ".wavedemo-tmp-foreign",
                           ".OUT.TXT.d4e5f6", "wavedemo-tmp-plain", ".wavedemo-tmp-folder", ".wavedemo-tmp-link"}) {
    age(name, 3600);
  }
  age(".wavedemo-tmp-young", 10);
  ASSERT_EQ(chown(".wavedemo-tmp-foreign", geteuid() + 1, getegid()), 0);
  EXPECT_EQ(write_file_safely("OUT.TXT", "4\n"), FileStatus::done);
  EXPECT_EQ(listing(dir.path()),
            ".OUT.TXT.d4e5f6 .wavedemo-tmp-folder .wavedemo-tmp-foreign .wavedemo-tmp-link "
            ".wavedemo-tmp-young OUT.TXT wavedemo-tmp-plain ");
}

}  // namespace
