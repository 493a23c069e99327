#pragma once
// A lesson as text that parse_lesson reads back the same: for a page's keys too
// long for a link, and whatever else writes lessons for someone to open later.
#include <optional>
#include <string>

#include "lesson/lesson_file.h"

// The lesson's text, or nullopt with why it cannot be written so that it reads
// back the same: a file's line that is blank or begins with a keyword ends the
// file early.
std::optional<std::string> write_lesson(const Lesson& lesson, std::string& problem);
