/*
 * Turns a lesson's text into a Lesson, or into the first error with its line and column. Reader
 * walks the text once: next_line cuts and checks a line, take_line decides by the open file block,
 * the title and the indentation what it belongs to, and the take_ methods fill the lesson's last
 * step. An error stops the walk and the half-built lesson is dropped. The two free functions at
 * the end work on the result: one places a step's keys in the lesson's own lines and columns, the
 * other derives a tolerance from the way a number is written.
 */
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

// The words a line may start with once the title is read; the text is indented.
constexpr std::string_view step_words[] = {"keys", "expect", "goal", "hint", "answer"};

// The blanks are part of each entry, so a comparison matches only as whole words between a label
// and a number. read_condition tries the entries in this order and takes the first one found
// anywhere in the condition. The entry's length also tells where the number starts.
constexpr std::pair<std::string_view, LessonExpect::Compare> comparisons[] = {
    {" below ", LessonExpect::Compare::below},
    {" above ", LessonExpect::Compare::above},
    {" at most ", LessonExpect::Compare::at_most},
    {" at least ", LessonExpect::Compare::at_least},
};

// Built by append: GCC 12 misreads "'" + std::string(...) as an overlapping copy.
std::string quoted(std::string_view word) {
  std::string text = "'";
  text.append(word).push_back('\'');
  return text;
}

bool blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view trim_right(std::string_view text) {
  // A line of blanks alone gives npos, which must not reach the end + 1 below: it would wrap to 0.
  const std::size_t end = text.find_last_not_of(" \t");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The keyword of a line and where the rest starts; a keyword stands alone or before a
// blank, so that "keystroke" in a step's text stays text.
bool starts_with_word(std::string_view line, std::string_view word, std::size_t& rest) {
  // On success rest is the offset of the first character after the keyword and its blanks, or
  // line.size() when nothing follows; callers test for that to find a missing argument. On failure
  // a caller must not use rest.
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
  // strtod stops at once on an empty text, which is also its end, so without this test an empty
  // text would read as 0.
  if (text.empty()) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole text has to be used up, so "3px" is refused, and so is "1e999", which overflows to
  // infinity.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  // strtod also takes hexadecimal and "infinity"; a lesson writes decimals only.
  if (copy.find_first_of("xXnN") != std::string::npos) return std::nullopt;
  return value;
}

// Where the first byte stands that is a NUL or not UTF-8, or npos.
std::size_t first_bad_byte(std::string_view text) {
  // Each turn starts at the first byte of a character. ASCII moves on by one; otherwise the lead
  // byte gives the length, and the bytes after it are checked before the jump.
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == 0) return at;
    if (c < 0x80) {
      ++at;
      continue;
    }
    // The shortest form only, and no surrogate halves.
    const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // Length 0 marks a byte that can't start a character, such as a stray continuation byte. The
    // size test comes first because the lines below read the bytes that follow.
    if (length == 0 || at + length > text.size()) return at;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // Four lead bytes narrow the range of the second: after E0 and F0 a lower one would be a
    // longer form than needed, after ED a higher one a surrogate, and after F4 a higher one lies
    // past U+10FFFF.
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
  // Unlike read_number this accepts "1e999". read_condition uses the difference to report such a
  // value as out of range instead of comparing it as a word.
  if (text.empty() || text.find_first_of("xXnN") != std::string_view::npos) return false;
  const std::string copy(text);
  char* end = nullptr;
  std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

// Reads one lesson, once: read() moves the lesson out at its end. Errors don't throw; fail()
// records one, and the methods return early until the loop in read() sees it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  ParsedLesson read() {
    // An editor's byte order mark is no part of the title.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    // The error set here keeps the loop below from reading a single line, so an oversized text is
    // never parsed.
    if (text_.size() > lesson_size_limit)
      fail(1, 1, "a lesson holds at most " + std::to_string(lesson_size_limit >> 20) + " MiB: this one is larger");
    while (!error_ && next_line()) take_line();
    // A file block may still be open when the text ends; closing it here catches a last 'file'
    // line with no lines after it.
    if (!error_) end_file();
    // An empty lesson still has a first line, where its title belongs.
    const int last_line = std::max(line_number_, 1);
    if (!error_ && lesson_.title.empty()) fail(last_line, 1, "a lesson starts with a line 'title TEXT'");
    if (!error_ && lesson_.steps.empty()) fail(last_line, 1, "a lesson needs at least one 'step'");
    if (!error_) end_paragraph();
    // On an error the lesson stays default-constructed, so a caller can't pick up half of one.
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
    // Past the end when the last line has no newline, which the test at the top allows for. A text
    // that ends in a newline gets no extra empty line.
    at_ = end + 1;
    ++line_number_;
    // The text goes to the strip, the page and the handout as it is written.
    if (const std::size_t bad = first_bad_byte(line_); bad != std::string_view::npos) {
      // Returning false ends the loop in read() just as the end of the text does; the recorded
      // error tells the two apart.
      fail(line_number_, column_of(bad),
           line_[bad] == '\0' ? "a NUL byte: a lesson is text" : "this byte is not UTF-8: save the lesson as UTF-8");
      return false;
    }
    return true;
  }

  void fail(int line, int column, std::string message) {
    // The first error wins, so a later check can't replace the message that names the real place.
    if (!error_) error_ = LessonError{line, column, std::move(message)};
  }

  // Columns count bytes from 1, not characters: a two-byte letter moves what follows it by two.
  int column_of(std::size_t offset) const { return static_cast<int>(offset) + 1; }

  void take_line() {
    std::size_t rest = 0;
    // This comes before the comment and title tests because inside a file block a line that starts
    // with # is data too, and is copied as it stands.
    if (file_) {
      // A file's lines are numbers; a blank line or the next keyword ends it.
      const bool next_block = starts_with_word(line_, "file", rest) || starts_with_word(line_, "step", rest);
      if (!blank(line_) && !next_block) {
        file_->text.append(line_).push_back('\n');
        return;
      }
      // A 'file' or 'step' line closes the block and then goes on below as a directive; a blank
      // line is used up by closing it.
      end_file();
      if (error_ || blank(line_)) return;
    }
    // Only a # in the first column makes a comment; an indented one is step text. A comment line
    // leaves an open paragraph open.
    if (line_.substr(0, 1) == "#") return;
    // An empty title means that none has been read yet. That holds because a 'title' line without
    // text is refused here, so no accepted title is empty.
    if (lesson_.title.empty()) {
      if (blank(line_)) return;
      if (!starts_with_word(line_, "title", rest) || rest == line_.size())
        return fail(line_number_, 1, "a lesson starts with a line 'title TEXT'");
      lesson_.title = std::string(trim_right(line_.substr(rest)));
      return;
    }
    if (blank(line_)) return end_paragraph();
    const bool indented = line_.front() == ' ' || line_.front() == '\t';
    if (!indented) return take_directive();
    if (lesson_.steps.empty())
      return fail(line_number_, 1, "before the first step a lesson holds only its title and its files");
    LessonStep& step = lesson_.steps.back();
    // The first indented line after a blank line, a 'step' or another directive opens a paragraph;
    // the lines after it join it with one blank, so the line breaks in the lesson don't reach the
    // reader.
    if (!in_paragraph_) step.paragraphs.emplace_back();
    std::string& paragraph = step.paragraphs.back();
    if (in_paragraph_) paragraph += ' ';
    const std::size_t start = line_.find_first_not_of(" \t");
    paragraph += trim_right(line_.substr(start));
    in_paragraph_ = true;
  }

  // A line that starts at its first column: one of the lesson's words, else an error.
  void take_directive() {
    std::size_t rest = 0;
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
    // The word runs to the first blank and is compared whole below, so "keystroke" at the start of
    // a line is reported as unknown and not read as "keys".
    const std::string_view word = line_.substr(0, line_.find_first_of(" \t"));
    // A long line of prose is named by its start, cut between characters.
    std::size_t cut = std::min<std::size_t>(word.size(), 24);
    while (cut < word.size() && cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    const std::string_view named = word.substr(0, cut);
    const bool known = std::find(std::begin(step_words), std::end(step_words), word) != std::end(step_words);
    if (!known)
      return fail(line_number_, 1,
                  quoted(named) + (named.size() < word.size() ? "..." : "") +
                      " is not a lesson's word (title, file, step, keys, expect, goal, hint, answer): "
                      "a step's text is indented");
    if (lesson_.steps.empty())
      return fail(line_number_, 1, "before the first step a lesson holds only its title and its files");
    end_paragraph();
    // Called only to set rest: the word was cut from this very line, so the match can't fail.
    starts_with_word(line_, word, rest);
    LessonStep& step = lesson_.steps.back();
    if (word == "keys") return take_keys(step.keys, rest);
    if (word == "answer") {
      // Keeps every answer in a step that already has its goal, so the order goal, then answer is
      // part of the format.
      if (!step.goal) return fail(line_number_, 1, "an answer follows the goal it reaches");
      return take_keys(step.answer, rest);
    }
    if (word == "expect") {
      LessonExpect expect;
      if (read_condition("expect", rest, trim_right(line_.substr(rest)), expect)) step.expects.push_back(std::move(expect));
      return;
    }
    if (word == "hint") {
      if (rest == line_.size()) return fail(line_number_, 1, "'hint' needs its text");
      // Several 'hint' lines in a step become one text, joined by a blank.
      if (!step.hint.empty()) step.hint += ' ';
      step.hint += trim_right(line_.substr(rest));
      return;
    }
    // The words handled above have all returned, so only "goal" gets here.
    take_goal(step, rest);
  }

  // A file without lines would be refused by the program: the lesson says so first.
  void end_file() {
    // Column 6 is where the name stands in "file NAME".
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
      // Names are compared without regard to ASCII case, so "data.txt" after "DATA.TXT" is a
      // duplicate. The cast to unsigned char is needed because toupper is undefined for negative
      // values other than EOF.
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
    // Points into the vector, which may move its elements when it grows. That is sound because
    // take_line closes the open block, and so clears file_, before another 'file' line can add an
    // element.
    file_ = &lesson_.files.back();
  }

  void take_keys(std::vector<LessonKeys>& keys, std::size_t rest) {
    const std::string_view script = trim_right(line_.substr(rest));
    const int at = column_of(rest);
    // A lab command's keys are worked out only as it runs; here it must read.
    if (const std::optional<ScriptError> bad = check_script(script, true))
      return fail(line_number_, at + bad->column - 1, bad->message);
    // A second pass over a script that is known to read, just to find shots.
    KeyScriptReader reader(script);
    for (ScriptStep key; reader.next(key);)
      if (key.kind == ScriptStep::Kind::shot)
        return fail(line_number_, at + key.column - 1, "a lesson takes no shots: its handout has one after each step");
    // The script is kept as text together with its place, which lesson_step_script needs to give
    // each key its column in the lesson.
    keys.push_back({std::string(script), line_number_, at});
  }

  void take_goal(LessonStep& step, std::size_t rest) {
    if (step.goal) return fail(line_number_, 1, "a step has one goal: join its conditions with 'and'");
    LessonGoal goal;
    goal.line = line_number_;
    const std::string_view all = trim_right(line_.substr(rest));
    goal.written = std::string(all);
    if (all.empty()) return fail(line_number_, 1, "'goal' needs what the screen should show");
    // After trimming, a trailing "and" has no blank behind it, so the search for " and " below
    // would miss it and read it as part of the last condition.
    if (all.ends_with(" and")) return fail(line_number_, column_of(rest + all.size() - 3), "'and' needs a condition after it");
    for (std::size_t from = 0;;) {
      // Every " and " splits, also inside a 'text' condition, so a goal can't look for words that
      // contain it. An expect line isn't split and can.
      std::size_t join = all.find(" and ", from);
      const std::size_t end = join == std::string_view::npos ? all.size() : join;
      LessonExpect condition;
      if (!read_condition("goal", rest + from, trim_right(all.substr(from, end - from)), condition)) return;
      goal.conditions.push_back(std::move(condition));
      if (join == std::string_view::npos) break;
      from = all.find_first_not_of(' ', join + 5);
      if (from == std::string_view::npos) return fail(line_number_, column_of(rest + join + 1), "'and' needs a condition after it");
    }
    // Set only after every condition has read, so a step never holds part of a goal.
    step.goal = std::move(goal);
  }

  // A condition of an expect or goal line, `what` standing at `at` in the line;
  // false (with the error set) when it does not read.
  bool read_condition(std::string_view word, std::size_t at, std::string_view what, LessonExpect& expect) {
    expect.line = line_number_;
    expect.written = std::string(what);
    std::size_t words = 0;
    // Tried first, so a text that happens to hold " below " or " within " is still looked for as
    // it is written.
    if (starts_with_word(what, "text", words)) {
      if (words == what.size()) {
        fail(line_number_, column_of(at), quoted(std::string(word) + " text") + " needs the text it looks for");
        return false;
      }
      expect.kind = LessonExpect::Kind::text;
      expect.value = std::string(what.substr(words));
      return true;
    }
    for (const auto& [compared, compare] : comparisons) {
      const std::size_t found = what.find(compared);
      if (found == std::string_view::npos) continue;
      // In "ERROR below 0.5" the entry is found at 5 and is 7 long, so the number starts at 12 and
      // the label is what stands before 5.
      const std::size_t number_at = found + compared.size();
      const std::optional<double> bound = read_number(what.substr(number_at));
      if (!bound) {
        fail(line_number_, column_of(at + number_at), quoted(compared.substr(1, compared.size() - 2)) + " needs a number after it");
        return false;
      }
      if (!take_label(word, at, trim_right(what.substr(0, found)), expect)) return false;
      expect.compare = compare;
      expect.value = std::string(what.substr(number_at));
      expect.number = bound;
      return true;
    }
    // No comparison word was found, so this is an equality: a label, then the value as the last
    // word, then perhaps a tolerance.
    std::string_view field = what;
    std::optional<double> tolerance;
    if (const std::size_t within = what.find(" within "); within != std::string_view::npos) {
      field = trim_right(what.substr(0, within));
      // Starts at the blank that ends " within " and skips further ones. The condition comes
      // trimmed on its right, so something always follows.
      const std::size_t tolerance_at = what.find_first_not_of(' ', within + 1 + 6);
      tolerance = read_number(what.substr(tolerance_at));
      if (!tolerance || *tolerance < 0) {
        fail(line_number_, column_of(at + tolerance_at), "a tolerance is a number of 0 or more");
        return false;
      }
    }
    // The value is the last word and the label all before it, so a label may hold blanks but a
    // value can't.
    const std::size_t last = field.find_last_of(" \t");
    if (last == std::string_view::npos) {
      fail(line_number_, column_of(at + field.size()),
           quoted(word) + " needs a panel label and the value beside it, or 'text' and a text");
      return false;
    }
    if (!take_label(word, at, trim_right(field.substr(0, last)), expect)) return false;
    expect.value = std::string(field.substr(last + 1));
    expect.number = read_number(expect.value);
    // Refuses "1e999", which overflows, and also "0e999": it reads as 0, but half a unit of its
    // last digit is infinite and any number would pass. With a finite 'within' the second case is
    // allowed.
    if (written_as_number(expect.value) &&
        (!expect.number || (!tolerance && !std::isfinite(written_precision(expect.value))))) {
      fail(line_number_, column_of(at + last + 1), expect.value + " is not a finite number");
      return false;
    }
    if (tolerance && !expect.number) {
      fail(line_number_, column_of(at + last + 1), "'within' needs a number before it");
      return false;
    }
    // A value that isn't a number keeps tolerance 0 and no number, and stays a text. Otherwise
    // "0.25" alone takes a difference of 0.005.
    if (expect.number) expect.tolerance = tolerance ? *tolerance : written_precision(expect.value);
    return true;
  }

  // A panel label, or a table column's heading and `row N`.
  bool take_label(std::string_view word, std::size_t at, std::string_view label, LessonExpect& expect) {
    if (label.empty()) {
      fail(line_number_, column_of(at), quoted(word) + " needs a panel label and the value beside it, or 'text' and a text");
      return false;
    }
    // Searched from the right, so only the last " row " counts. "DETAIL row 4" gives row 4 and the
    // label "DETAIL".
    if (const std::size_t row = label.rfind(" row "); row != std::string_view::npos) {
      const std::optional<double> number = read_number(label.substr(row + 5));
      // Whole numbers from 0 to a million only, so the cast to int below is exact.
      if (!number || *number < 0 || *number != std::floor(*number) || *number > 1e6) {
        fail(line_number_, column_of(at + row + 5), "'row' needs a row's number, as the table's first column shows it");
        return false;
      }
      expect.row = static_cast<int>(*number);
      label = trim_right(label.substr(0, row));
    }
    expect.label = std::string(label);
    return true;
  }

  // Views into the caller's text, which must outlive the Reader; what goes into the lesson is
  // copied into strings.
  std::string_view text_, line_;
  std::size_t at_ = 0;
  int line_number_ = 0;
  Lesson lesson_;
  // Set only while a file block is open, and then it is the last element of lesson_.files.
  LessonFile* file_ = nullptr;
  bool in_paragraph_ = false;
  std::optional<LessonError> error_;
};

}  // namespace

// The result owns its strings, so the text may go once this returns.
ParsedLesson parse_lesson(std::string_view text) { return Reader(text).read(); }

std::vector<ScriptStep> lesson_step_script(const LessonStep& step) {
  std::vector<ScriptStep> script;
  for (const LessonKeys& keys : step.keys) {
    KeyScriptReader reader(keys.script);
    for (ScriptStep key; reader.next(key);) {
      // The reader counts from the start of the script; here its steps get their place in the
      // lesson. A script at column 6 moves each key by 5, and lab_column moves only for a lab
      // command.
      key.line = keys.line;
      key.column += keys.column - 1;
      key.lab_column += key.kind == ScriptStep::Kind::lab ? keys.column - 1 : 0;
      script.push_back(std::move(key));
    }
  }
  return script;
}

double written_precision(std::string_view value) {
  // The last digit's unit is 10^(exponent - decimals). For "9.1e-33" that is one decimal and
  // exponent -33, so 10^-34, and the result is 5e-35; "12" has neither and gives 0.5.
  int decimals = 0, exponent = 0;
  const std::size_t point = value.find('.');
  const std::size_t e = value.find_first_of("eE");
  if (point != std::string_view::npos) {
    // The decimals end at the exponent, if there is one, so its digits don't count as decimals.
    const std::size_t end = e == std::string_view::npos ? value.size() : e;
    decimals = static_cast<int>(end - point - 1);
  }
  if (e != std::string_view::npos) exponent = std::atoi(std::string(value.substr(e + 1)).c_str());
  return 0.5 * std::pow(10.0, exponent - decimals);
}
