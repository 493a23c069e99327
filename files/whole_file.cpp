#include "files/whole_file.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/number_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// A file on disk is read to its end or to the limit, then cut between tokens.
FileStatus read_regular(int fd, std::string& text) {
  char chunk[8192];
  while (text.size() <= read_limit) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FileStatus::cannot_read;
    if (got == 0) return FileStatus::done;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  text.resize(read_limit);
  while (!text.empty() && !is_token_space(text.back())) text.pop_back();
  return FileStatus::done;
}

// A pipe or a device must come to its end within the time allowed and the size
// limit; the descriptor is non-blocking, so the program never waits longer than
// that. A signal ends the wait at once, so that it can take effect.
FileStatus read_stream(int fd, std::string& text) {
  const Clock::time_point deadline = Clock::now() + stream_time_limit;
  char chunk[8192];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) return FileStatus::done;
    if (got > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
      if (text.size() > read_limit) return FileStatus::cannot_read;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return FileStatus::cannot_read;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return FileStatus::cannot_read;
    pollfd wanted{fd, POLLIN, 0};
    if (poll(&wanted, 1, static_cast<int>(left)) <= 0) return FileStatus::cannot_read;
  }
}

}  // namespace

FileStatus read_whole_file(const std::string& path, std::string& text) {
  // Non-blocking, so that neither opening a pipe without a writer nor reading one
  // whose writer sends nothing can hold the program.
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileStatus::cannot_open;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return FileStatus::cannot_open;
  }
  text.clear();
  FileStatus status;
  if (S_ISREG(info.st_mode)) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    status = read_regular(fd, text);
  } else {
    status = read_stream(fd, text);
  }
  close(fd);
  return status;
}
