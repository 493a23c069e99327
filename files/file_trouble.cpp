/*
 * Finds a reason for a failed file operation after it has happened. The read and create functions
 * look at the path as it stands now, while store_trouble needs the errno value of the failure
 * itself. Whatever fits no case becomes other.
 */
#include "files/file_trouble.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

FileTrouble read_trouble(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? FileTrouble::missing : FileTrouble::other;
  if (S_ISDIR(info.st_mode)) return FileTrouble::folder;
  if (access(path.c_str(), R_OK) != 0) return FileTrouble::permission;
  // Reached only for a path the user may read, so a pipe without read permission reports
  // permission instead.
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode)) return FileTrouble::stream;
  return FileTrouble::other;
}

FileTrouble create_trouble(const std::string& path, std::string& missing_folder) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return FileTrouble::folder;
    return access(path.c_str(), W_OK) != 0 ? FileTrouble::permission : FileTrouble::other;
  }
  const std::size_t slash = path.rfind('/');
  // "a.txt" gives ".", "/a.txt" gives "/" and "x/a.txt" gives "x".
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    missing_folder = folder;
    return FileTrouble::no_folder;
  }
  return access(folder.c_str(), W_OK) != 0 ? FileTrouble::permission : FileTrouble::other;
}

FileTrouble store_trouble(int error_number) {
  if (error_number == ENOSPC || error_number == EDQUOT) return FileTrouble::disk_full;
  if (error_number == EFBIG) return FileTrouble::size_limit;
  if (error_number == EROFS) return FileTrouble::refused;
  return FileTrouble::other;
}
