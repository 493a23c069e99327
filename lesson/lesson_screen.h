#pragma once
// A lesson's expect lines held against what the screen shows as text.
#include <optional>
#include <string>
#include <vector>

#include "lesson/lesson_file.h"
#include "frame/screen_texts.h"

// Why the screen does not show what the line expects, or nullopt when it does.
std::optional<std::string> unmet_expect(const LessonExpect& expect, const std::vector<ShownText>& shown);
