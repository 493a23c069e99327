#pragma once
// A lesson on paper: one HTML page, self-contained but for the pictures of the
// screen after each step (stepNN.png beside it, from 01, and stepNN-view.png for
// a step that leaves the wavelet view shown), in dark ink on white, two steps a
// printed page where they fit.
#include <string>
#include <vector>

#include "lesson/lesson_file.h"

struct HandoutOptions {
  bool answers = false;     // print each exercise's answer keys
  std::string lesson_site;  // the page's address of the lesson (handout_lesson_address), or empty: no QR codes
  std::vector<bool> views;  // by step: whether it has a picture of the view
};

std::string handout_picture_name(std::size_t step);       // "step01.png" for the first
std::string handout_view_picture_name(std::size_t step);  // "step01-view.png"
// The page's address that opens the lesson: `site` as given when it names one
// already (it holds a '#': "https://host/index.html#lesson=courses/w3.lesson"),
// else the page at `site` with the lesson of the Lessons list named `name`.
std::string handout_lesson_address(const std::string& site, const std::string& name);
// The address that opens the lesson with its first step + 1 steps typed.
std::string handout_step_address(const std::string& lesson_site, std::size_t step);
std::string handout_html(const Lesson& lesson, const HandoutOptions& options = {});
