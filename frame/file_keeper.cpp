/*
 * Decides whether a file may be written in the current folder without losing contents that came
 * from elsewhere. The keeper's own map holds the text last written under each resolved path, and
 * keeper_refuses compares the disk with it. A write has to be reported through keeper_wrote, or
 * the next one to that path meets a file it does not recognise. The last two functions carry the
 * map as text, with digests in place of contents.
 */
#include "frame/file_keeper.h"

#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "files/file_status.h"
#include "files/name_resolve.h"
#include "files/whole_file.h"
#include "program/field_rules.h"

namespace {

// A link to a file elsewhere is followed by every write: it may not lead out.
bool leads_out(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
  std::error_code error;
  // Only the direct parent is compared, so a link to sub/a.txt counts as leading out just as one
  // to ../a.txt does.
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  const std::filesystem::path here = std::filesystem::canonical(".", error);
  return error || target.parent_path() != here;
}

// These numbers go into the saved list, so with another formula no earlier line would match its
// file.
uint64_t digest(std::string_view text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// Whether the file at `path` holds exactly `text`; false when it cannot be read.
bool holds(const std::string& path, std::string_view text) {
  std::string present;
  return read_whole_file(path, present) == FileStatus::done && present == text;
}

}  // namespace

std::optional<KeeperRefusal> keeper_refuses(const FileKeeper& keeper, std::string_view name, std::string& path) {
  if (const std::optional<std::string> problem = foreign_file_name_problem(name))
    return KeeperRefusal{std::string(name) + ": " + *problem, false};
  path = resolve_name(name);
  if (leads_out(path)) return KeeperRefusal{path + " is a link that leads out of this folder", false};
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;  // nothing there to lose
  // Having written the file once is not enough: if it was edited since, its text differs from the
  // map's and may_replace decides.
  if (const auto own = keeper.own.find(path); own != keeper.own.end() && holds(path, own->second))
    return std::nullopt;
  if (keeper.may_replace && keeper.may_replace(path)) return std::nullopt;
  return KeeperRefusal{path + " is here already and holds something else: the lesson does not replace it", true};
}

std::optional<KeeperRefusal> keeper_refuses(const FileKeeper& keeper, std::string_view name, std::string_view text,
                                            std::string& path) {
  // A refused name goes straight to the other overload for its message, before any directory is
  // searched for it.
  if (foreign_file_name_problem(name)) return keeper_refuses(keeper, name, path);
  path = resolve_name(name);
  // Writing the same text again loses nothing, so such a file passes whoever made it.
  if (!leads_out(path) && holds(path, text)) return std::nullopt;
  return keeper_refuses(keeper, name, path);
}

void keeper_wrote(FileKeeper& keeper, const std::string& path, std::string_view text) {
  keeper.own[path] = std::string(text);
}

std::string keeper_own_files_text(const FileKeeper& keeper) {
  std::string text;
  for (const auto& [path, written] : keeper.own) text += std::to_string(digest(written)) + " " + path + "\n";
  return text;
}

void keeper_take_own_files(FileKeeper& keeper, std::string_view text) {
  while (!text.empty()) {
    // A last line without a line end is still taken: for "7 a" find gives npos, and end becomes 3.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) continue;
    const uint64_t wanted = std::strtoull(std::string(line.substr(0, blank)).c_str(), nullptr, 10);
    // Split at the first blank only, so a path may contain blanks itself.
    const std::string path(line.substr(blank + 1));
    std::string present;
    // The list has no contents, so the text comes from the disk, and only while its digest still
    // matches; a changed or missing file is not claimed.
    if (read_whole_file(path, present) == FileStatus::done && digest(present) == wanted) keeper.own[path] = present;
  }
}
