#include "lesson/lesson_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "frame/script_runner.h"
#include "program/field_rules.h"
#include "platform/key_script.h"

namespace {

bool blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view trim_right(std::string_view text) {
  const std::size_t end = text.find_last_not_of(" \t");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The keyword of a line and where the rest starts; a keyword stands alone or before a
// blank, so that "keystroke" in a step's text stays text.
bool starts_with_word(std::string_view line, std::string_view word, std::size_t& rest) {
  if (line.substr(0, word.size()) != word) return false;
  if (line.size() == word.size()) {
    rest = line.size();
    return true;
  }
  if (line[word.size()] != ' ' && line[word.size()] != '\t') return false;
  rest = line.find_first_not_of(" \t", word.size());
  if (rest == std::string_view::npos) rest = line.size();
  return true;
}

std::optional<double> read_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  // strtod also takes hexadecimal and "infinity"; a lesson writes decimals only.
  if (copy.find_first_of("xXnN") != std::string::npos) return std::nullopt;
  return value;
}

// Where the first byte stands that is a NUL or not UTF-8, or npos.
std::size_t first_bad_byte(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == 0) return at;
    if (c < 0x80) {
      ++at;
      continue;
    }
    // The shortest form only, and no surrogate halves.
    const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return at;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second > 0x8F))
      return at;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return at;
    at += length;
  }
  return std::string_view::npos;
}

// Written as a decimal number, whatever its size.
bool written_as_number(std::string_view text) {
  if (text.empty() || text.find_first_of("xXnN") != std::string_view::npos) return false;
  const std::string copy(text);
  char* end = nullptr;
  std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  ParsedLesson read() {
    // An editor's byte order mark is no part of the title.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    if (text_.size() > lesson_size_limit)
      fail(1, 1, "a lesson holds at most " + std::to_string(lesson_size_limit >> 20) + " MiB: this one is larger");
    while (!error_ && next_line()) take_line();
    if (!error_) end_file();
    // An empty lesson still has a first line, where its title belongs.
    const int last_line = std::max(line_number_, 1);
    if (!error_ && lesson_.title.empty()) fail(last_line, 1, "a lesson starts with a line 'title TEXT'");
    if (!error_ && lesson_.steps.empty()) fail(last_line, 1, "a lesson needs at least one 'step'");
    if (!error_) end_paragraph();
    ParsedLesson parsed;
    if (error_) {
      parsed.error = error_;
    } else {
      parsed.lesson = std::move(lesson_);
    }
    return parsed;
  }

 private:
  bool next_line() {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line_ = text_.substr(at_, end - at_);
    if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);  // mailed from Windows
    at_ = end + 1;
    ++line_number_;
    // The text goes to the strip, the page and the handout as it is written.
    if (const std::size_t bad = first_bad_byte(line_); bad != std::string_view::npos) {
      fail(line_number_, column_of(bad),
           line_[bad] == '\0' ? "a NUL byte: a lesson is text" : "this byte is not UTF-8: save the lesson as UTF-8");
      return false;
    }
    return true;
  }

  void fail(int line, int column, std::string message) {
    if (!error_) error_ = LessonError{line, column, std::move(message)};
  }

  int column_of(std::size_t offset) const { return static_cast<int>(offset) + 1; }

  void take_line() {
    std::size_t rest = 0;
    if (file_) {
      // A file's lines are numbers; a blank line or the next keyword ends it.
      const bool next_block = starts_with_word(line_, "file", rest) || starts_with_word(line_, "step", rest);
      if (!blank(line_) && !next_block) {
        file_->text.append(line_).push_back('\n');
        return;
      }
      end_file();
      if (error_ || blank(line_)) return;
    }
    if (line_.substr(0, 1) == "#") return;
    if (lesson_.title.empty()) {
      if (blank(line_)) return;
      if (!starts_with_word(line_, "title", rest) || rest == line_.size())
        return fail(line_number_, 1, "a lesson starts with a line 'title TEXT'");
      lesson_.title = std::string(trim_right(line_.substr(rest)));
      return;
    }
    if (starts_with_word(line_, "title", rest)) return fail(line_number_, 1, "a lesson has one title");
    if (starts_with_word(line_, "file", rest)) return take_file(rest);
    if (starts_with_word(line_, "step", rest)) {
      end_paragraph();
      LessonStep step;
      step.title = std::string(trim_right(line_.substr(rest)));
      step.line = line_number_;
      lesson_.steps.push_back(std::move(step));
      return;
    }
    if (lesson_.steps.empty()) {
      if (blank(line_)) return;
      return fail(line_number_, 1, "before the first step a lesson holds only its title and its files");
    }
    LessonStep& step = lesson_.steps.back();
    if (starts_with_word(line_, "keys", rest)) return take_keys(step, rest);
    if (starts_with_word(line_, "expect", rest)) return take_expect(step, rest);
    if (blank(line_)) return end_paragraph();
    if (!in_paragraph_) step.paragraphs.emplace_back();
    std::string& paragraph = step.paragraphs.back();
    if (in_paragraph_) paragraph += ' ';
    const std::size_t start = line_.find_first_not_of(" \t");
    paragraph += trim_right(line_.substr(start));
    in_paragraph_ = true;
  }

  // A file without lines would be refused by the program: the lesson says so first.
  void end_file() {
    if (file_ && file_->text.empty())
      fail(file_->line, 6, "the file " + file_->name + " needs its lines right after its 'file' line");
    file_ = nullptr;
  }

  void end_paragraph() { in_paragraph_ = false; }

  void take_file(std::size_t rest) {
    if (!lesson_.steps.empty()) return fail(line_number_, 1, "files come before the first step");
    const std::string_view name = trim_right(line_.substr(rest));
    if (const std::optional<std::string> problem = foreign_file_name_problem(name))
      return fail(line_number_, column_of(rest), *problem);
    for (const LessonFile& file : lesson_.files) {
      if (file.name.size() != name.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < name.size(); ++i)
        same = same && std::toupper(static_cast<unsigned char>(file.name[i])) ==
                           std::toupper(static_cast<unsigned char>(name[i]));
      if (same)
        return fail(line_number_, column_of(rest), "the file " + std::string(name) + " is already given on line " +
                                                       std::to_string(file.line));
    }
    lesson_.files.push_back({std::string(name), {}, line_number_});
    file_ = &lesson_.files.back();
  }

  void take_keys(LessonStep& step, std::size_t rest) {
    end_paragraph();
    const std::string_view script = trim_right(line_.substr(rest));
    const int at = column_of(rest);
    // A lab command's keys are worked out only as it runs; here it must read.
    if (const std::optional<ScriptError> bad = check_script(script, true))
      return fail(line_number_, at + bad->column - 1, bad->message);
    KeyScriptReader reader(script);
    for (ScriptStep key; reader.next(key);)
      if (key.kind == ScriptStep::Kind::shot)
        return fail(line_number_, at + key.column - 1, "a lesson takes no shots: its handout has one after each step");
    step.keys.push_back({std::string(script), line_number_, at});
  }

  void take_expect(LessonStep& step, std::size_t rest) {
    end_paragraph();
    LessonExpect expect;
    expect.line = line_number_;
    const std::string_view what = trim_right(line_.substr(rest));
    expect.written = std::string(what);
    std::size_t words = 0;
    if (starts_with_word(what, "text", words)) {
      if (words == what.size()) return fail(line_number_, column_of(rest), "'expect text' needs the text it looks for");
      expect.kind = LessonExpect::Kind::text;
      expect.value = std::string(what.substr(words));
      step.expects.push_back(std::move(expect));
      return;
    }
    std::string_view field = what;
    std::optional<double> tolerance;
    if (const std::size_t within = what.find(" within "); within != std::string_view::npos) {
      field = trim_right(what.substr(0, within));
      const std::size_t tolerance_at = what.find_first_not_of(' ', within + 1 + 6);
      tolerance = read_number(what.substr(tolerance_at));
      if (!tolerance || *tolerance < 0)
        return fail(line_number_, column_of(rest + tolerance_at), "a tolerance is a number of 0 or more");
    }
    const std::size_t last = field.find_last_of(" \t");
    if (last == std::string_view::npos)
      return fail(line_number_, column_of(rest + field.size()),
                  "'expect' needs a panel label and the value beside it, or 'text' and a text");
    expect.label = std::string(trim_right(field.substr(0, last)));
    expect.value = std::string(field.substr(last + 1));
    expect.number = read_number(expect.value);
    if (written_as_number(expect.value) &&
        (!expect.number || (!tolerance && !std::isfinite(written_precision(expect.value)))))
      return fail(line_number_, column_of(rest + last + 1), expect.value + " is not a finite number");
    if (tolerance && !expect.number)
      return fail(line_number_, column_of(rest + last + 1), "'within' needs a number before it");
    if (expect.number) expect.tolerance = tolerance ? *tolerance : written_precision(expect.value);
    step.expects.push_back(std::move(expect));
  }

  std::string_view text_, line_;
  std::size_t at_ = 0;
  int line_number_ = 0;
  Lesson lesson_;
  LessonFile* file_ = nullptr;
  bool in_paragraph_ = false;
  std::optional<LessonError> error_;
};

}  // namespace

ParsedLesson parse_lesson(std::string_view text) { return Reader(text).read(); }

std::vector<ScriptStep> lesson_step_script(const LessonStep& step) {
  std::vector<ScriptStep> script;
  for (const LessonKeys& keys : step.keys) {
    KeyScriptReader reader(keys.script);
    for (ScriptStep key; reader.next(key);) {
      key.line = keys.line;
      key.column += keys.column - 1;
      key.lab_column += key.kind == ScriptStep::Kind::lab ? keys.column - 1 : 0;
      script.push_back(std::move(key));
    }
  }
  return script;
}

double written_precision(std::string_view value) {
  int decimals = 0, exponent = 0;
  const std::size_t point = value.find('.');
  const std::size_t e = value.find_first_of("eE");
  if (point != std::string_view::npos) {
    const std::size_t end = e == std::string_view::npos ? value.size() : e;
    decimals = static_cast<int>(end - point - 1);
  }
  if (e != std::string_view::npos) exponent = std::atoi(std::string(value.substr(e + 1)).c_str());
  return 0.5 * std::pow(10.0, exponent - decimals);
}
