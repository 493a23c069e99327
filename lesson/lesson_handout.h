#pragma once
// A lesson on paper: one HTML page, self-contained but for the pictures of the
// screen after each step (stepNN.png beside it, from 01), printable one step a page.
#include <string>

#include "lesson/lesson_file.h"

std::string handout_picture_name(std::size_t step);  // "step01.png" for the first
std::string handout_html(const Lesson& lesson);
