/*
 * Builds the handout as one HTML string, from the head and style through the introduction to a
 * section per step. A step's keys become key codes and lab commands in lesson_step_script, and
 * describe_keys turns the codes into words for the kbd and samp tags. An exercise's answer takes
 * the same path. The pictures are only named here, so whoever saves them must use the same two
 * name functions, or the img tags point at nothing. Step indexes count from 0 in the code, and
 * from 1 in headings, file names and addresses.
 */
#include "lesson/lesson_handout.h"

#include <cstdio>
#include <string_view>

#include "lesson/handout_qr.h"
#include "lesson/lesson_frame.h"
#include "lesson/lesson_keys_text.h"

namespace {

// One pass over the source, so an ampersand written here is not escaped again: a<b gives a&lt;b.
// The apostrophe is left as it is, so an attribute that holds escaped text must stand in double
// quotes.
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

// Pictures keep the adapter's square pixels crisp on screen and on paper; a step
// stays whole on its page, so that two share one where they fit.
constexpr const char* style = R"(<style>
body { font: 12pt/1.45 "DejaVu Sans", Arial, sans-serif; max-width: 44em; margin: 2em auto; padding: 0 1em; color: #111; background: #fff; }
h1 { font-size: 20pt; margin-bottom: .2em; }
h2 { font-size: 15pt; margin: 0 0 .5em; }
section.step { margin-top: 2.5em; break-inside: avoid; }
p.keys { margin: .4em 0; }
kbd { font: 11pt "DejaVu Sans Mono", monospace; border: 1px solid #888; border-radius: 3px; padding: 0 .3em; }
samp { font: 11pt "DejaVu Sans Mono", monospace; }
div.exercise { border: 1.5px solid #111; border-radius: 4px; padding: .2em .8em; margin: .6em 0; }
div.exercise p { margin: .4em 0; }
div.shown { display: flex; gap: 1em; align-items: flex-end; }
figure { margin: 1em 0; break-inside: avoid; }
figure img { width: 100%; max-width: 640px; image-rendering: pixelated; border: 1px solid #444; }
div.pictures { display: flex; gap: .5em; }
div.pictures.with-view img { max-width: 320px; }
figcaption { font-size: 10pt; color: #444; }
figure.qr { flex: none; width: 3cm; text-align: center; }
figure.qr svg { width: 3cm; height: 3cm; display: block; }
figure.qr figcaption { font-size: 7pt; overflow-wrap: anywhere; }
@media print {
  body { margin: 0; max-width: none; font-size: 10.5pt; }
  h1 { font-size: 16pt; }
  h2 { font-size: 12.5pt; }
  section.step { margin-top: 1.2em; }
  figure { margin: .5em 0; }
  figure img { width: 11cm; max-width: none; }
  div.pictures.with-view img { width: 7.5cm; max-width: none; }
}
</style>
)";

// Adds to what `out` already holds, with a blank before a word unless `out` is empty, so that
// several runs join into one line. The addition to F12 is the one place where the page's text
// differs from the window's.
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
std::string keys_html(const std::vector<LessonKeys>& keys, bool page) {
  // lesson_step_script takes a whole step, so the keys are wrapped in one that is otherwise empty.
  // This lets an exercise's answer be written out like a step's own keys.
  LessonStep typed_keys;
  typed_keys.keys = keys;
  std::string out;
  std::vector<uint16_t> run;
  for (const ScriptStep& typed : lesson_step_script(typed_keys)) {
    if (typed.kind != ScriptStep::Kind::lab) {
      run.push_back(typed.key);
      continue;
    }
    // The keys gathered so far go out before the command, to keep the order of typing. An empty
    // run adds nothing, so a step may begin with a command or have two in a row.
    append_keys(run, page, out);
    run.clear();
    if (!out.empty()) out += ' ';
    out += "the lab command <samp>" + escaped(typed.lab) + "</samp>";
  }
  // The keys after the last command, or all of them when there is none, are still in `run`.
  append_keys(run, page, out);
  return out;
}

// The keys as the window and the page take them, named once where they agree.
std::string keys_paragraphs(const std::vector<LessonKeys>& keys, const std::string& lead) {
  const std::string window = keys_html(keys, false);
  // A step without keys gets no paragraph at all. `lead` goes into the HTML unescaped, because the
  // answer's carries tags, so it must not hold a lesson's text.
  if (window.empty()) return {};
  const std::string page = keys_html(keys, true);
  if (window == page) return "<p class=\"keys\">" + lead + ", in the window and on the page: " + window + "</p>\n";
  return "<p class=\"keys\">" + lead + " in the window: " + window + "</p>\n<p class=\"keys\">On the page: " + page +
         "</p>\n";
}

// `step.goal` must be set: it is read here without a check, and handout_html calls this only for a
// step that has one.
std::string exercise_html(const LessonStep& step, bool answers) {
  std::string out = "<div class=\"exercise\">\n<p><b>Exercise:</b> reach <samp>" + escaped(step.goal->written) +
                    "</samp>, with any keys.</p>\n";
  if (!step.hint.empty()) out += "<p><b>Hint:</b> " + escaped(step.hint) + "</p>\n";
  if (answers) out += keys_paragraphs(step.answer, "<b>Answer:</b> keys");
  return out + "</div>\n";
}

// Letters, digits and the marks an address keeps as they are; the rest escaped.
std::string address_escaped(const std::string& text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // A plain char may be negative, which would make the shift below index outside `hex`. As an
    // unsigned byte a blank (32) gives 2 and 0, so %20, and a UTF-8 letter of two bytes gives two
    // such groups.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        std::string_view("-._~/").find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

// The two digits are a least width: index 0 gives step01.png, index 99 gives step100.png.
std::string picture_name(std::size_t step, const char* suffix) {
  char name[32];
  std::snprintf(name, sizeof name, "step%02zu%s.png", step + 1, suffix);
  return name;
}

std::string pictures_html(std::size_t step, bool view) {
  const std::string k = std::to_string(step + 1);
  std::string out = std::string("<figure><div class=\"pictures") + (view ? " with-view" : "") + "\"><img src=\"" +
                    handout_picture_name(step) + "\" alt=\"The screen after step " + k + "\">";
  if (view) out += "<img src=\"" + handout_view_picture_name(step) + "\" alt=\"The wavelet view after step " + k + "\">";
  return out + "</div><figcaption>The screen" + (view ? " and the wavelet view" : "") + " after step " + k +
         ".</figcaption></figure>";
}

}  // namespace

std::string handout_picture_name(std::size_t step) { return picture_name(step, ""); }

std::string handout_view_picture_name(std::size_t step) { return picture_name(step, "-view"); }

std::string handout_lesson_address(const std::string& site, const std::string& name) {
  // A '#' means that the address names its lesson already; a second one would only become part of
  // the first fragment.
  if (site.find('#') != std::string::npos) return site;
  return site + "#lesson=" + address_escaped(name);
}

// Begins with '&', so `lesson_site` must already hold the "#lesson=" part, as
// handout_lesson_address gives it. Index 2 adds "&step=3".
std::string handout_step_address(const std::string& lesson_site, std::size_t step) {
  return lesson_site + "&step=" + std::to_string(step + 1);
}

std::string handout_html(const Lesson& lesson, const HandoutOptions& options) {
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
    out += keys_paragraphs(step.keys, "Keys");
    if (step.goal) out += exercise_html(step, options.answers);
    // `views` may be shorter than the lesson, even empty: a step beyond its end has no picture of
    // the view.
    const bool view = i < options.views.size() && options.views[i];
    if (options.lesson_site.empty()) {
      out += pictures_html(i, view) + "\n";
    } else {
      const std::string address = handout_step_address(options.lesson_site, i);
      // The QR code takes the address as it is, for a scanner reads it literally; only the caption
      // is escaped, where "&step=3" must be written "&amp;step=3".
      out += "<div class=\"shown\">" + pictures_html(i, view) + "<figure class=\"qr\">" + qr_code_svg(address) +
             "<figcaption>Step " + std::to_string(i + 1) + " on the page: " + escaped(address) +
             "</figcaption></figure></div>\n";
    }
    out += "</section>\n";
  }
  return out + "</body>\n</html>\n";
}
