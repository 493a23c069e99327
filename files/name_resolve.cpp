#include "files/name_resolve.h"

#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool is_directory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A dangling link counts as a file: it names one that writing may create.
bool is_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

// The better of two matches: the exact spelling, else the first in byte order.
void keep_better(std::optional<std::string>& best, std::string_view candidate, std::string_view name) {
  if (!best || candidate == name || (*best != name && candidate < *best)) best = std::string(candidate);
}

// `directory` is empty for the current directory, else ends in a slash. For the
// last component (want_directory false) a file wins over a directory, which is
// taken only when nothing else matches, so that it is refused rather than shadow
// a file or have a new file made beside it.
std::optional<std::string> find_entry(const std::string& directory, std::string_view name,
                                      bool want_directory) {
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> best, only_directory;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view candidate = entry->d_name;
    if (!same_ignoring_case(candidate, name)) continue;
    const std::string full = directory + std::string(candidate);
    if (want_directory ? is_directory(full) : is_file(full)) {
      keep_better(best, candidate, name);
    } else if (!want_directory) {
      keep_better(only_directory, candidate, name);
    }
  }
  closedir(listing);
  return best ? best : only_directory;
}

}  // namespace

std::string resolve_name(std::string_view typed) {
  std::string resolved = typed.starts_with('/') ? "/" : "";
  bool matching = true;
  std::size_t at = 0;
  while (at < typed.size()) {
    const std::size_t slash = typed.find('/', at);
    const std::size_t end = slash == std::string_view::npos ? typed.size() : slash;
    const std::string_view component = typed.substr(at, end - at);
    at = end + 1;
    if (component.empty()) continue;
    const bool last = slash == std::string_view::npos;
    std::optional<std::string> found;
    if (matching && component != "." && component != "..") {
      found = find_entry(resolved, component, !last);
      matching = found.has_value();
    }
    resolved += found ? *found : std::string(component);
    if (!last) resolved += '/';
  }
  return resolved;
}
