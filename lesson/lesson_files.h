#pragma once
// The files a lesson brings, put where the program reads its files.
#include <functional>
#include <optional>
#include <string>

#include "frame/file_keeper.h"
#include "lesson/lesson_file.h"

// Writes each of the lesson's files into the current folder, under the name it is
// given, where the program's I and R find it, through the keeper: a file there
// that holds something else is the user's (or the lesson's own from a run before
// Back) and is replaced only as the keeper allows; else the lesson is refused.
// Every file is then the lesson's own. Returns why it cannot start, or nullopt
// once every file is there.
std::optional<std::string> bring_lesson_files(const Lesson& lesson, FileKeeper& keeper);
