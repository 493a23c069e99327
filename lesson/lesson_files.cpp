#include "lesson/lesson_files.h"

#include "files/file_status.h"
#include "files/name_resolve.h"
#include "files/safe_write.h"
#include "files/whole_file.h"

std::optional<std::string> bring_lesson_files(const Lesson& lesson,
                                              const std::function<bool(const std::string&)>& may_replace) {
  // Every name is checked before any file is written, so a refused lesson leaves
  // the folder as it was.
  for (const LessonFile& file : lesson.files) {
    std::string present;
    const std::string path = resolve_name(file.name);
    const FileStatus read = read_whole_file(path, present);
    if (read == FileStatus::cannot_open) continue;
    if (read == FileStatus::done && present == file.text) continue;
    if (!may_replace || !may_replace(path))
      return path + " is here already and holds something else: the lesson does not replace it";
  }
  for (const LessonFile& file : lesson.files) {
    const std::string path = resolve_name(file.name);
    if (write_file_safely(path, file.text) != FileStatus::done) return "cannot write " + path;
  }
  return std::nullopt;
}
