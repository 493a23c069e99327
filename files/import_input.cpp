/*
 * Serves byte ranges from memory, a regular file or a pipe through one call, bytes_at. Memory is
 * answered with a view at once. For a descriptor, bytes_at first moves the held window to the
 * offset asked for, then fill reads until the range is held or the input ends. A file can drop the
 * window and start anywhere, while a pipe must read through what it skips.
 */
#include "files/import_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// What one read asks for at least: few calls for a long table, little memory.
constexpr std::size_t block_size = std::size_t{1} << 16;

ssize_t read_descriptor(int fd, bool regular, char* into, std::size_t most, std::uint64_t offset) {
  return regular ? pread(fd, into, most, static_cast<off_t>(offset)) : read(fd, into, most);
}

}  // namespace

ImportInput::ImportInput(std::string_view bytes) : memory_(bytes), in_memory_(true), size_(bytes.size()) {}

ImportInput::ImportInput(int fd, bool regular, std::uint64_t size, ImportRead read)
    : fd_(fd), regular_(regular), size_(regular ? size : unknown_size), read_(std::move(read)) {
  if (!read_) {
    read_ = [regular](int descriptor, char* into, std::size_t most, std::uint64_t offset) {
      return read_descriptor(descriptor, regular, into, most, offset);
    };
  }
  // An empty file is ended from the start: fill would otherwise ask for zero bytes, get zero, and
  // report a file that became shorter.
  ended_ = regular_ && size_ == 0;
}

bool ImportInput::bytes_at(std::uint64_t offset, std::size_t count, std::string_view& out, std::string& error) {
  if (in_memory_) {
    out = offset >= memory_.size() ? std::string_view() : memory_.substr(static_cast<std::size_t>(offset), count);
    return true;
  }
  const std::uint64_t held_end = base_ + (filled_ - begin_);
  // An offset equal to held_end counts as held: the window becomes empty and the next read carries
  // on from there.
  if (offset >= base_ && offset <= held_end) {
    begin_ += static_cast<std::size_t>(offset - base_);
  } else if (regular_) {
    filled_ = begin_ = 0;
    // A read at the file's end may have set ended_; after a jump back it must be false again, or
    // fill would read nothing.
    ended_ = offset >= size_;
  } else if (offset < base_) {
    error = "byte " + std::to_string(offset + 1) + " is needed again, and a pipe cannot go back: give the file by name";
    return false;
  } else {
    // A pipe is read on to `offset`, and what lies before it let go.
    filled_ = begin_ = 0;
    for (base_ = held_end; base_ < offset && !ended_; filled_ = 0) {
      if (!fill(static_cast<std::size_t>(std::min<std::uint64_t>(offset - base_, block_size)), error)) return false;
      // fill asks for at least block_size, so it may pass `offset`: from base_ 0 to offset 100, up
      // to 65536 bytes arrive. begin_ then becomes 100 and the rest is kept, as the pipe will not
      // give it twice.
      if (base_ + filled_ > offset) {
        begin_ = static_cast<std::size_t>(offset - base_);
        break;
      }
      base_ += filled_;
    }
  }
  base_ = offset;
  if (!fill(count, error)) return false;
  out = std::string_view(buffer_.data() + begin_, std::min(count, filled_ - begin_));
  return true;
}

// Reads until `count` bytes from base_ are held or the input ends.
bool ImportInput::fill(std::size_t count, std::string& error) {
  while (filled_ - begin_ < count && !ended_) {
    std::size_t held = filled_ - begin_;
    if (begin_ > 0 && begin_ >= held) {  // moves no more than was let go, so each byte is moved once
      std::memmove(buffer_.data(), buffer_.data() + begin_, held);
      filled_ = held;
      begin_ = 0;
    }
    const std::uint64_t at = base_ + held;
    std::size_t want = std::max(block_size, count - held);
    if (regular_) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, size_ - at));
    if (buffer_.size() < filled_ + want) buffer_.resize(filled_ + want);
    const ssize_t got = read_(fd_, buffer_.data() + filled_, want, at);
    const int read_error = errno;
    if (got < 0 && read_error == EINTR) continue;
    if (got < 0) {
      error = std::string("cannot read: ") + std::strerror(read_error);
      return false;
    }
    filled_ += static_cast<std::size_t>(got);
    held += static_cast<std::size_t>(got);
    // ended_ is set on reaching size_, so `want` is above zero here and a zero result means the
    // file no longer reaches its old size. For a pipe it is the ordinary end.
    if (got == 0 && regular_) {
      struct stat now {};
      error = "the file became shorter while it was read: it had " + std::to_string(size_) + " bytes" +
              (fstat(fd_, &now) == 0 ? ", now " + std::to_string(now.st_size) : std::string());
      return false;
    }
    ended_ = got == 0 || (regular_ && base_ + held >= size_);
  }
  return true;
}
