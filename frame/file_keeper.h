#pragma once
// Lessons and links are someone else's files: everything they bring or write (a
// lesson's file blocks, a lab command's file) goes through one keeper, with one
// rule. A name stays in this folder (the rule book's foreign_file_name_problem,
// and no symbolic link that leads out of it); a file that is the user's (any
// the lesson did not bring or write itself, one that cannot be read included)
// is replaced only when `may_replace` says so. The lesson's own files may be
// written again by its later steps. The user's own commands keep every freedom.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct FileKeeper {
  std::map<std::string, std::string> own;  // by path: what the lesson brought or wrote there
  // Asked with a path before a file of the user's is replaced; none: it never is.
  std::function<bool(const std::string& path)> may_replace;
};

struct KeeperRefusal {
  std::string message;
  bool users_file = false;  // a file of the user's was not replaced (else the name was wrong)
};

// Whether someone else's file may go to `name` now, and the path the program
// would read it under.
std::optional<KeeperRefusal> keeper_refuses(const FileKeeper& keeper, std::string_view name, std::string& path);
// The same for a file that is to hold `text`: one holding it already is no one's loss.
std::optional<KeeperRefusal> keeper_refuses(const FileKeeper& keeper, std::string_view name, std::string_view text,
                                            std::string& path);
void keeper_wrote(FileKeeper& keeper, const std::string& path, std::string_view text);

// The files the lesson wrote, as text to carry to a run started afresh (Back in the
// window starts the program again), and read back there: each path and a digest of
// its text, so that a file changed in between is the user's again.
std::string keeper_own_files_text(const FileKeeper& keeper);
void keeper_take_own_files(FileKeeper& keeper, std::string_view text);
