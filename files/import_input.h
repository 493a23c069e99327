#pragma once
// The bytes an import reads: a buffer in memory (the page's upload, a fuzzer's
// input) or an open descriptor, a file read by position or a pipe read from its
// start. Either way a reader asks for one range at a time and only that range is
// held, so memory stays bounded by what is asked for, whatever the input's size;
// nothing is mapped, so a file cut short while it is read is an error, not a signal.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Fetches at most `most` bytes into `into`: from `offset` for a file, from where
// the last read ended for a pipe. read(2)'s results; a test may put in one that
// changes the file between reads.
using ImportRead = std::function<ssize_t(int fd, char* into, std::size_t most, std::uint64_t offset)>;

class ImportInput {
 public:
  // The bytes themselves, which must outlive the input.
  explicit ImportInput(std::string_view bytes);
  // An open descriptor, not owned: a regular file of `size` bytes (its size when
  // opened; it is read no further), or else a pipe or device, of unknown size.
  ImportInput(int fd, bool regular, std::uint64_t size, ImportRead read = {});

  ImportInput(const ImportInput&) = delete;
  ImportInput& operator=(const ImportInput&) = delete;

  // The input's size, or unknown_size for a pipe or a device.
  static constexpr std::uint64_t unknown_size = UINT64_MAX;
  std::uint64_t size() const { return size_; }

  // The bytes from `offset` on, `count` of them or fewer where the input ends
  // first; valid until the next call. False, with `error`, when a read fails,
  // when a file ends before the size it had (it was cut short meanwhile), or when
  // a pipe would have to go back to bytes already passed.
  bool bytes_at(std::uint64_t offset, std::size_t count, std::string_view& out, std::string& error);

 private:
  bool fill(std::size_t count, std::string& error);

  std::string_view memory_;
  bool in_memory_ = false;
  int fd_ = -1;
  bool regular_ = false;
  std::uint64_t size_ = unknown_size;
  ImportRead read_;
  // buffer_[begin_, filled_) holds the input's bytes from offset base_ on.
  std::string buffer_;
  std::size_t begin_ = 0, filled_ = 0;
  std::uint64_t base_ = 0;
  bool ended_ = false;
};
