// The rules the page asks the module about, so that none of them is kept in the
// page: which files a link may bring and whether one may replace the user's,
// which names are one file, what the upload imports, the lesson a long link
// becomes, a lesson's title, and the lab's commands from the page's controls.
// Each answer lives until the next call of its function.
#include <emscripten.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lesson/lesson_file.h"
#include "lesson/lesson_files.h"
#include "files/name_resolve.h"
#include "frame/file_keeper.h"
#include "lesson/lesson_writer.h"
#include "lab/lab_form.h"
#include "program/field_rules.h"

namespace {

// The program finds a typed name whatever its case: the editor keeps capitals.
std::string folded(std::string_view name) {
  std::string out;
  for (char c : name) out += field_keeps(c);
  return out;
}

bool ends_with_folded(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() && folded(name.substr(name.size() - ending.size())) == folded(ending);
}

// Another program's files the upload turns into signal files, stored with .txt.
constexpr std::string_view imported_endings[] = {".wav", ".npy", ".csv"};

Lesson& written_lesson() {
  static Lesson lesson;
  return lesson;
}

}  // namespace

// A file a link brings, written into the current folder as a lesson's files
// are: its path; "?" and the path when it would replace a different file of the
// user's and `replace` is 0 (the page asks, then calls again); "!" and why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_bring_link_file(const char* name, const char* text, int replace) {
  static std::string answer;
  if (const std::optional<std::string> problem = foreign_file_name_problem(name)) {
    answer = "!" + std::string(name) + ": " + *problem;
    return answer.c_str();
  }
  Lesson brought;
  brought.files.push_back({name, text, 0});
  std::string asked;
  FileKeeper keeper;
  keeper.may_replace = [&](const std::string& path) {
    asked = path;
    return replace != 0;
  };
  const std::optional<std::string> refused = bring_lesson_files(brought, keeper);
  answer = !refused ? resolve_name(name) : !asked.empty() && replace == 0 ? "?" + asked : "!" + *refused;
  return answer.c_str();
}

// Why a link may not bring a file of this name, or "": the page checks every
// name of a link before it stores any.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_link_name_problem(const char* name) {
  static std::string answer;
  const std::optional<std::string> problem = foreign_file_name_problem(name);
  answer = problem ? *problem : "";
  return answer.c_str();
}

// 1 when the two names are one file to the program.
extern "C" EMSCRIPTEN_KEEPALIVE int web_same_file(const char* a, const char* b) { return folded(a) == folded(b); }

// 1 when keys typed as `keys` may name the file `name`.
extern "C" EMSCRIPTEN_KEEPALIVE int web_keys_name_file(const char* keys, const char* name) {
  return folded(keys).find(folded(name)) != std::string::npos;
}

// The name an uploaded file is stored under once imported, or "" when it is
// stored as it is.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_import_name(const char* name) {
  static std::string answer;
  answer.clear();
  const std::string_view given(name);
  for (std::string_view ending : imported_endings)
    if (given.size() > ending.size() && ends_with_folded(given, ending))
      answer = std::string(given.substr(0, given.size() - ending.size())) + ".txt";
  return answer.c_str();
}

// A lesson of one step for keys too long for a link: its files one call each,
// then the text, or "!" and why it cannot be written.
extern "C" EMSCRIPTEN_KEEPALIVE void web_lesson_file(const char* name, const char* text) {
  written_lesson().files.push_back({name, text, 0});
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lesson_text(const char* title, const char* keys) {
  static std::string answer;
  Lesson& lesson = written_lesson();
  lesson.title = title;
  LessonStep step;
  step.keys.push_back({keys, 0, 0});
  lesson.steps = {step};
  std::string problem;
  const std::optional<std::string> text = write_lesson(lesson, problem);
  answer = text ? *text : "!" + problem;
  lesson = Lesson{};
  return answer.c_str();
}

// The title of a lesson's text as the lesson reader reads it ("" when none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lesson_title(const char* text) {
  static std::string answer;
  answer = parse_lesson(text).lesson.title;
  return answer.c_str();
}

// The lab command each of the page's lab controls gives.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lab_threshold(const char* mode, const char* value, int universal,
                                                              int finest) {
  static std::string answer;
  answer = lab_threshold_form(mode, value, universal != 0, finest);
  return answer.c_str();
}

// "!" and why when the samples field holds no length a signal may have.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lab_signal(const char* formula, const char* length) {
  static std::string answer;
  const std::optional<std::string> problem = lab_length_problem(length);
  answer = problem ? "!" + *problem : lab_signal_form(formula, length);
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lab_samples(const double* samples, int count) {
  static std::string answer;
  answer = lab_samples_form(std::span<const double>(samples, static_cast<std::size_t>(count)));
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lab_wavelet(const char* name, const char* side) {
  static std::string answer;
  answer = lab_wavelet_form(name, side);
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lab_map(const char* word) {
  static std::string answer;
  answer = lab_map_form(word);
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lab_scale(const char* word) {
  static std::string answer;
  answer = lab_scale_form(word);
  return answer.c_str();
}
