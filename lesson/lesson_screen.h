#pragma once
// A lesson's expect lines held against what the screen shows as text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_file.h"
#include "frame/screen_texts.h"

// Why the screen does not show what the line expects, or nullopt when it does.
// `strip` is the text on the strip under the screen, where the lab's last words
// stand (a goal's `kept` reads them).
//   text WORDS        the words, in this order, among the words of one row of the
//                     screen, whichever texts draw them
//   LABEL ...         the value beside the panel's "LABEL:"
//   HEADING row N ... the coefficient table's value in row N (the number its first
//                     column ends with) under the heading
std::optional<std::string> unmet_expect(const LessonExpect& expect, const std::vector<ShownText>& shown,
                                        std::string_view strip = {});

// The first of the goal's conditions the screen does not meet, and why.
std::optional<std::string> unmet_goal(const LessonGoal& goal, const std::vector<ShownText>& shown,
                                      std::string_view strip = {});
