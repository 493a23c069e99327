/*
 * Reads a whole file or standard input into a string in chunks, giving system errors back as text.
 */
#include "frame/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::optional<std::string> read_script_file(const std::string& path, std::string& text, std::size_t most) {
  const int fd = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  std::optional<std::string> problem;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) problem = std::strerror(EISDIR);
  text.clear();
  char chunk[1 << 16];
  // The size is checked between reads, so an oversized input ends with `text` longer than `most`,
  // by up to a whole chunk.
  while (!problem && text.size() <= most) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) problem = std::strerror(errno);
    else text.append(chunk, static_cast<std::size_t>(got));
  }
  if (fd != STDIN_FILENO) close(fd);
  return problem;
}
