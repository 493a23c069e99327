/*
 * Takes a typed file name, reads or writes the whole file behind it, and turns failures into a
 * note and a panel message. The typed text is resolved to a path for file access, while the notes
 * quote it as typed. The cause of a failure is looked up afterwards, from the path or from errno.
 * Failures end in report_file_problem, which draws the message, beeps and pauses.
 */
#include "program/file_prompt.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "display/line_editor.h"
#include "display/notes.h"
#include "files/file_trouble.h"
#include "files/name_resolve.h"
#include "files/safe_write.h"
#include "files/whole_file.h"
#include "platform/graphics.h"

namespace {

// Looks at the path again after the failed read to find the cause. The read's own status decides
// only when that look gives none of the listed causes: cannot_open then yields open_failed,
// another status read_failed.
std::string read_note(FileStatus status, const std::string& path, const TypedName& typed) {
  switch (read_trouble(path)) {
    case FileTrouble::missing: return note_text(Note::open_missing, {typed.text});
    case FileTrouble::folder: return note_text(Note::open_folder, {typed.text});
    case FileTrouble::permission: return note_text(Note::open_permission, {typed.text});
    case FileTrouble::stream: return note_text(Note::read_stream, {typed.text});
    default:
      return note_text(status == FileStatus::cannot_open ? Note::open_failed : Note::read_failed, {typed.text});
  }
}

std::string create_note(const std::string& path, const TypedName& typed) {
  std::string folder;
  switch (create_trouble(path, folder)) {
    case FileTrouble::no_folder: return note_text(Note::create_no_folder, {typed.text, folder});
    case FileTrouble::folder: return note_text(Note::write_folder, {typed.text});
    case FileTrouble::permission: return note_text(Note::write_permission, {typed.text});
    default: return note_text(Note::create_failed, {typed.text});
  }
}

// What became of the file a write did not store.
const char* kept(bool existed) { return existed ? "THE OLD FILE IS KEPT" : "NO FILE WAS MADE"; }

// True for whatever stat finds, a folder included. A failed stat sets errno, which
// write_named_file has to clear before it writes.
bool exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

bool take_file_name(const ScreenLayout& layout, const PanelField& field, FileUse use, TypedName& typed) {
  if (edit_panel_field(layout, field, typed.text) != 0) return true;
  give_note(use == FileUse::read ? Note::no_file_read : Note::no_file_written);
  return false;
}

bool read_named_file(const ScreenLayout& layout, const TypedName& typed, std::string& text) {
  const std::string path = resolve_name(typed.text);
  const FileStatus status = read_whole_file(path, text);
  if (status == FileStatus::done) return true;
  report_file_problem(layout, status, read_note(status, path, typed));
  return false;
}

void write_named_file(const ScreenLayout& layout, const TypedName& typed, std::string_view text, char* name) {
  const std::string path = resolve_name(typed.text);
  // Asked before the write, because afterwards a file at this path could be the write's own.
  const bool existed = exists(path);
  // A new name makes the stat in exists fail and leave ENOENT behind; it is cleared so that
  // store_trouble cannot take it for the write's error.
  errno = 0;
  const FileStatus status = write_file_safely(path, text);
  // Saved at once, since later library calls may change errno.
  const int error = errno;
  if (status == FileStatus::done) {
    store_name(name, typed);
  } else if (status == FileStatus::cannot_open) {
    report_file_problem(layout, status, create_note(path, typed));
  } else {
    // Here the cause comes from the saved errno, not from the path. A full disk with an old file
    // present gives write_disk_full with THE OLD FILE IS KEPT; only the last fallback also quotes
    // the typed name.
    const FileTrouble trouble = store_trouble(error);
    report_file_problem(layout, status, trouble == FileTrouble::disk_full    ? note_text(Note::write_disk_full, {kept(existed)})
                                : trouble == FileTrouble::size_limit ? note_text(Note::write_size_limit, {kept(existed)})
                                : trouble == FileTrouble::refused    ? note_text(Note::write_refused, {kept(existed)})
                                                                     : note_text(Note::write_failed, {typed.text, kept(existed)}));
  }
}

void report_unwritable(const ScreenLayout& layout, const TypedName& typed) {
  report_file_problem(layout, FileStatus::cannot_write,
                      note_text(Note::write_not_finite, {kept(exists(resolve_name(typed.text)))}));
}

std::string format_problem_text(const FormatProblem& problem, const char* values) {
  using Kind = FormatProblem::Kind;
  const std::string line = std::to_string(problem.line);
  const std::string& token = problem.token;
  std::string why;
  switch (problem.kind) {
    case Kind::not_a_count:
      // With an empty token there is nothing to quote, so the note speaks of an empty file instead
      // of a bad count.
      why = token.empty() ? note_text(Note::file_empty) : note_text(Note::not_a_count, {line, token});
      break;
    case Kind::count_range: why = note_text(Note::count_range, {std::to_string(problem.value)}); break;
    case Kind::not_a_level_count:
      why = token.empty() ? note_text(Note::no_level_count) : note_text(Note::not_a_level_count, {line, token});
      break;
    case Kind::level_range: why = note_text(Note::level_range, {std::to_string(problem.value)}); break;
    case Kind::too_short:
      why = note_text(Note::too_short, {std::to_string(problem.levels), std::to_string(problem.needed),
                                        std::to_string(problem.value)});
      break;
    case Kind::not_a_number: why = note_text(Note::not_a_number, {line, token}); break;
    case Kind::too_large: why = note_text(Note::too_large, {line, token}); break;
    case Kind::ends_early:
      why = note_text(Note::ends_early, {std::to_string(problem.have), std::to_string(problem.needed), values});
      break;
    // Leaves the text empty, and report_file_problem then shows no note.
    case Kind::none: break;
  }
  return why;
}

void report_format_problem(const ScreenLayout& layout, const FormatProblem& problem, const char* values) {
  report_file_problem(layout, FileStatus::cannot_read, format_problem_text(problem, values));
}

// Any status but cannot_open and cannot_read shows the write message, so done must not be passed.
void report_file_problem(const ScreenLayout& layout, FileStatus status, const std::string& why) {
  if (!why.empty()) note(why.c_str());
  // Each text is 30 characters wide, to cover the editor's prompt on that row.
  const char* text = status == FileStatus::cannot_open    ? "CANNOT OPEN THIS FILE         "
                     : status == FileStatus::cannot_read  ? "CANNOT READ THIS FILE         "
                                                          : "CANNOT WRITE THIS FILE        ";
  show_message(layout, message_field.x, layout.panel_row[message_field.row], text);
  beep();
  delay(1000);
}

void store_name(char* name, const TypedName& typed) {
  // The + 1 takes the terminator along. No size is checked: name must have room for
  // file_name_width + 1 characters.
  std::memcpy(name, typed.text, std::strlen(typed.text) + 1);
}
