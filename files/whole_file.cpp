#include "files/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/number_file.h"

namespace {

FileStatus read_all(int fd, std::string& text) {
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

}  // namespace

FileStatus read_whole_file(const std::string& path, std::string& text) {
  // Non-blocking only for the open, so that a pipe without a writer does not hang.
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileStatus::cannot_open;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return FileStatus::cannot_open;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  text.clear();
  const FileStatus status = read_all(fd, text);
  close(fd);
  return status;
}
