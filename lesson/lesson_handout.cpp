#include "lesson/lesson_handout.h"

#include <cstdio>

#include "lesson/lesson_frame.h"
#include "lesson/lesson_keys_text.h"

namespace {

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Pictures keep the adapter's square pixels crisp on screen and on paper.
constexpr const char* style = R"(<style>
body { font: 12pt/1.45 "DejaVu Sans", Arial, sans-serif; max-width: 44em; margin: 2em auto; padding: 0 1em; color: #111; }
h1 { font-size: 20pt; margin-bottom: .2em; }
h2 { font-size: 15pt; margin: 0 0 .5em; }
section.step { margin-top: 2.5em; }
p.keys { margin: .4em 0; }
kbd { font: 11pt "DejaVu Sans Mono", monospace; border: 1px solid #888; border-radius: 3px; padding: 0 .3em; background: #f4f4f4; }
samp { font: 11pt "DejaVu Sans Mono", monospace; background: #f4f4f4; padding: 0 .2em; }
figure { margin: 1em 0; }
figure img { width: 100%; max-width: 640px; image-rendering: pixelated; border: 1px solid #444; }
figcaption { font-size: 10pt; color: #444; }
@media print {
  body { margin: 0; max-width: none; }
  section.step { margin-top: 1em; }
  section.step + section.step { break-before: page; margin-top: 0; }
  figure { break-inside: avoid; }
  figure img { width: 16cm; max-width: none; }
}
</style>
)";

void append_keys(const std::vector<uint16_t>& keys, bool page, std::string& out) {
  for (const KeyWords& word : describe_keys(keys)) {
    if (!out.empty()) out += ' ';
    if (word.typed) {
      out += "type <samp>" + escaped(word.text) + "</samp>";
    } else if (page && word.text == "F12") {
      out += "<kbd>F12</kbd> (or Wavelet view)";
    } else {
      out += "<kbd>" + escaped(word.text) + "</kbd>";
    }
  }
}

// The keys as runs between the lab commands, each command as the student gives it.
std::string keys_html(const LessonStep& step, bool page) {
  std::string out;
  std::vector<uint16_t> run;
  for (const ScriptStep& typed : lesson_step_script(step)) {
    if (typed.kind != ScriptStep::Kind::lab) {
      run.push_back(typed.key);
      continue;
    }
    append_keys(run, page, out);
    run.clear();
    if (!out.empty()) out += ' ';
    out += "the lab command <samp>" + escaped(typed.lab) + "</samp>";
  }
  append_keys(run, page, out);
  return out;
}

}  // namespace

std::string handout_picture_name(std::size_t step) {
  char name[32];
  std::snprintf(name, sizeof name, "step%02zu.png", step + 1);
  return name;
}

std::string handout_html(const Lesson& lesson) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    escaped(lesson.title) + "</title>\n" + style + "</head>\n<body>\n<h1>" + escaped(lesson.title) +
                    "</h1>\n";
  out += "<p>In the window, <samp>wavedemo --lesson FILE</samp> types the first step's keys and shows its text "
         "under the screen; <kbd>" + std::string(lesson_next_key) + "</kbd> types the next step, <kbd>" +
         std::string(lesson_back_key) + "</kbd> goes back one. On the page, choose the lesson in the Lessons list "
         "and use Next and Back beside the screen, or click the screen and press the keys below.";
  if (!lesson.files.empty()) {
    out += " The lesson brings its files:";
    for (std::size_t i = 0; i < lesson.files.size(); ++i)
      out += std::string(i == 0 ? " " : ", ") + "<samp>" + escaped(lesson.files[i].name) + "</samp>";
    out += ".";
  }
  out += "</p>\n";
  const std::size_t count = lesson.steps.size();
  for (std::size_t i = 0; i < count; ++i) {
    const LessonStep& step = lesson.steps[i];
    out += "<section class=\"step\">\n<h2>Step " + std::to_string(i + 1) + " of " + std::to_string(count);
    if (!step.title.empty()) out += ": " + escaped(step.title);
    out += "</h2>\n";
    for (const std::string& paragraph : step.paragraphs) out += "<p>" + escaped(paragraph) + "</p>\n";
    if (const std::string window = keys_html(step, false); !window.empty()) {
      const std::string page = keys_html(step, true);
      if (window == page) {
        out += "<p class=\"keys\">Keys, in the window and on the page: " + window + "</p>\n";
      } else {
        out += "<p class=\"keys\">Keys in the window: " + window + "</p>\n";
        out += "<p class=\"keys\">On the page: " + page + "</p>\n";
      }
    }
    out += "<figure><img src=\"" + handout_picture_name(i) + "\" alt=\"The screen after step " +
           std::to_string(i + 1) + "\"><figcaption>The screen after step " + std::to_string(i + 1) +
           ".</figcaption></figure>\n</section>\n";
  }
  return out + "</body>\n</html>\n";
}
