#include "lesson/lesson_files.h"

#include "files/file_status.h"
#include "files/safe_write.h"

std::optional<std::string> bring_lesson_files(const Lesson& lesson, FileKeeper& keeper) {
  // Every name is checked before any file is written, so a refused lesson leaves
  // the folder as it was.
  std::vector<std::string> paths;
  for (const LessonFile& file : lesson.files) {
    std::string path;
    if (const std::optional<KeeperRefusal> refused = keeper_refuses(keeper, file.name, file.text, path))
      return refused->message;
    paths.push_back(path);
  }
  for (std::size_t i = 0; i < lesson.files.size(); ++i) {
    if (write_file_safely(paths[i], lesson.files[i].text) != FileStatus::done) return "cannot write " + paths[i];
    keeper_wrote(keeper, paths[i], lesson.files[i].text);
  }
  return std::nullopt;
}
