#include "files/safe_write.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace {

bool (*write_keeper)(const std::string& path) = nullptr;

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// A device or a pipe cannot be replaced by renaming; it takes the text directly.
// Non-blocking only for the open, so that a pipe without a reader fails at once.
FileStatus write_in_place(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileStatus::cannot_open;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool stored = write_all(fd, text);
  stored = close(fd) == 0 && stored;
  return stored ? FileStatus::done : FileStatus::cannot_write;
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0644 & ~mask;
}

void sync_directory(const std::string& directory) {
  const int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

constexpr std::string_view temporary_prefix = ".wavedemo-tmp-";
// A temporary this old is left from a write that was killed; younger ones may
// belong to a write in progress.
constexpr time_t stale_seconds = 60;

// Removes what killed writes left in the folder: only regular files of ours that
// carry the temporaries' prefix and are older than a minute.
void remove_stale_temporaries(const std::string& directory) {
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(temporary_prefix)) continue;
    struct stat info {};
    if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid() && now - info.st_mtime > stale_seconds) {
      unlinkat(dirfd(listing), entry->d_name, 0);
    }
  }
  closedir(listing);
}

// `existing` is the target's status, or nullptr when there is no target yet.
FileStatus replace_file(const std::string& path, const struct stat* existing, std::string_view text) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  remove_stale_temporaries(directory);
  std::string temporary = directory;
  temporary += temporary_prefix;
  temporary += base.substr(0, 200);
  temporary += ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return FileStatus::cannot_open;

  if (existing != nullptr) {
    fchmod(fd, existing->st_mode & 07777);
    // Only root can give the file back to another owner; otherwise it stays ours.
    if (fchown(fd, existing->st_uid, existing->st_gid) != 0) errno = 0;
  } else {
    fchmod(fd, new_file_mode());
  }
  bool stored = write_all(fd, text) && fsync(fd) == 0;
  stored = close(fd) == 0 && stored;
  stored = stored && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!stored) {
    unlink(temporary.c_str());
    return FileStatus::cannot_write;
  }
  sync_directory(directory);
  return FileStatus::done;
}

// The file a chain of links ends at, named even when it does not exist yet, so
// that the text goes there and every link stays. A loop is left to the open to
// refuse.
std::string follow_links(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0) return path;
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (!target.starts_with('/') && slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    path = target;
  }
  return path;
}

FileStatus write_to(const std::string& named, std::string_view text) {
  const std::string path = follow_links(named);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? replace_file(path, nullptr, text) : FileStatus::cannot_open;
  }
  if (S_ISDIR(info.st_mode)) return FileStatus::cannot_open;
  if (!S_ISREG(info.st_mode)) return write_in_place(path, text);
  // A file the user may not write stays as it is, though its directory would allow
  // replacing it.
  if (access(path.c_str(), W_OK) != 0) return FileStatus::cannot_open;
  return replace_file(path, &info, text);
}

std::optional<std::string> read_regular(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[8192];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  if (got < 0) return std::nullopt;
  return text;
}

// The write is done here; it must also reach where the keeper keeps the files.
FileStatus write_kept(const std::string& path, std::string_view text) {
  struct stat info {};
  const bool existed = stat(path.c_str(), &info) == 0;
  const std::optional<std::string> old = read_regular(path);
  if (existed && !old) return write_to(path, text);  // a device or pipe has nothing to keep
  const FileStatus status = write_to(path, text);
  if (status != FileStatus::done || write_keeper(path)) return status;
  // The note tells the keeper's reason, not what putting the old file back met.
  const int why = errno;
  if (old)
    write_to(path, *old);
  else
    unlink(path.c_str());
  errno = why;
  return FileStatus::cannot_write;
}

}  // namespace

FileStatus write_file_safely(const std::string& path, std::string_view text) {
  // Beyond the file-size limit a write then fails with an error instead of the
  // signal ending the program.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  const FileStatus status = write_keeper ? write_kept(path, text) : write_to(path, text);
  if (previous != SIG_ERR) std::signal(SIGXFSZ, previous);
  return status;
}

void set_write_keeper(bool (*keep)(const std::string& path)) { write_keeper = keep; }
