#include "lesson/lesson_writer.h"

#include <span>
#include <string_view>

#include "program/field_rules.h"

namespace {

constexpr std::string_view blanks = " \t";
// In a file only these end it.
constexpr std::string_view file_keywords[] = {"file", "step"};

// The reader takes a line that begins with a keyword, alone or before a blank, as
// that keyword's ('#' begins a comment).
bool read_as_keyword(std::string_view line, std::span<const std::string_view> keywords) {
  for (std::string_view word : keywords)
    if (line.starts_with(word) && (line.size() == word.size() || blanks.find(line[word.size()]) != std::string_view::npos))
      return true;
  return false;
}

bool blank(std::string_view line) { return line.find_first_not_of(blanks) == std::string_view::npos; }

// A line the reader gives back as written: one line, with no blanks it trims.
bool one_line(std::string_view text) {
  return text.find('\n') == std::string_view::npos && !text.empty() && blanks.find(text.front()) == std::string_view::npos &&
         blanks.find(text.back()) == std::string_view::npos;
}

// The reader ignores line ends in a key script and trims the blanks around a
// keys line, so each line of the script is a keys line of its own, with a blank
// at either end written as the key's name.
void write_keys(std::string_view word, std::string_view script, std::string& text) {
  for (std::size_t at = 0; at <= script.size();) {
    const std::size_t end = std::min(script.find('\n', at), script.size());
    std::string_view line = script.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    std::size_t lead = 0, trail = 0;
    while (lead < line.size() && line[lead] == ' ') ++lead;
    while (trail < line.size() - lead && line[line.size() - 1 - trail] == ' ') ++trail;
    text.append(word).push_back(' ');
    for (std::size_t k = 0; k < lead; ++k) text += "{Space}";
    text += line.substr(lead, line.size() - lead - trail);
    for (std::size_t k = 0; k < trail; ++k) text += "{Space}";
    text += '\n';
  }
}

}  // namespace

std::optional<std::string> write_lesson(const Lesson& lesson, std::string& problem) {
  if (!one_line(lesson.title)) {
    problem = "a lesson's title is one line of text";
    return std::nullopt;
  }
  std::string text = "title " + lesson.title + "\n";
  for (const LessonFile& file : lesson.files) {
    if (const std::optional<std::string> why = foreign_file_name_problem(file.name)) {
      problem = file.name + ": " + *why;
      return std::nullopt;
    }
    if (file.text.empty()) {
      problem = "the file " + file.name + " is empty: a lesson's file holds at least one line";
      return std::nullopt;
    }
    text += "\nfile " + file.name + "\n";
    for (std::size_t at = 0; at < file.text.size();) {
      const std::size_t end = std::min(file.text.find('\n', at), file.text.size());
      const std::string_view line = std::string_view(file.text).substr(at, end - at);
      if (blank(line) || read_as_keyword(line, file_keywords)) {
        problem = "the file " + file.name + " has a line that is blank or begins with a keyword: a lesson cannot hold it";
        return std::nullopt;
      }
      // A last line without its line end gets one, as the lesson's files all have.
      text.append(line).push_back('\n');
      at = end + 1;
    }
  }
  for (const LessonStep& step : lesson.steps) {
    if (!step.title.empty() && !one_line(step.title)) {
      problem = "a step's title is one line of text";
      return std::nullopt;
    }
    text += step.title.empty() ? "\nstep\n" : "\nstep " + step.title + "\n";
    for (const std::string& paragraph : step.paragraphs) {
      if (!one_line(paragraph)) {
        problem = "a step's paragraph is one line of text";
        return std::nullopt;
      }
      // Indented, the text is never read as a keyword.
      text += "  " + paragraph + "\n\n";
    }
    for (const LessonKeys& keys : step.keys) write_keys("keys", keys.script, text);
    for (const LessonExpect& expect : step.expects) text += "expect " + expect.written + "\n";
    if (step.goal) text += "goal " + step.goal->written + "\n";
    if (!step.hint.empty()) text += "hint " + step.hint + "\n";
    for (const LessonKeys& keys : step.answer) write_keys("answer", keys.script, text);
  }
  return text;
}
