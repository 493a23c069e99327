#pragma once
// The files a lesson brings, put where the program reads its files.
#include <functional>
#include <optional>
#include <string>

#include "lesson/lesson_file.h"

// Writes each of the lesson's files into the current folder, under the name it is
// given, where the program's I and R find it. A file the program would open under
// that name that holds something else is the user's and is replaced only when
// `may_replace` (asked with its path) says so; else the lesson is refused. Returns
// why it cannot start, or nullopt once every file is there.
std::optional<std::string> bring_lesson_files(const Lesson& lesson,
                                              const std::function<bool(const std::string&)>& may_replace = {});
