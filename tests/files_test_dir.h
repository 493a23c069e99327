/*
 * Gives a test a throwaway working directory: while a TestDirectory lives, relative names passed
 * to put_file and file_text resolve inside it, and its destructor restores the earlier current
 * directory and deletes everything the test wrote.
 */
#pragma once
// A fresh directory for one test, made the current one while the test runs.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

class TestDirectory {
 public:
  TestDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wavedemo-files-XXXXXX").string();
    // mkdtemp fills in the six X in place, so the pattern must be writable.
    path_ = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TestDirectory() {
    // Step out first, so the process is not left standing in a directory that is then removed.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  // A copy's destructor would remove the directory while the other object still uses it.
  TestDirectory(const TestDirectory&) = delete;
  TestDirectory& operator=(const TestDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline void put_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in the directory, sorted; shows a temporary file left behind.
inline std::string listing(const std::filesystem::path& directory) {
  std::set<std::string> sorted;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    sorted.insert(entry.path().filename().string());
  }
  std::string names;
  for (const std::string& name : sorted) names += name + " ";
  return names;
}
