#pragma once
// A lesson: plain text a lecturer writes in any editor, read line by line.
//
//   title TEXT                 the first line that is not blank or a # comment
//   file NAME                  a file the lesson brings, written before it starts;
//   LINE ...                   its lines follow as the program writes them, up to
//                              the next blank line
//   step [TITLE]               starts a step
//     TEXT ...                 an indented line is the step's text for the student
//                              (a blank line starts a paragraph)
//   keys KEYS                  keys in the key script syntax, typed in order, with
//                              {lab COMMAND} for a lab command among them, run
//                              where it stands once the keys before it are taken,
//   expect CONDITION           what the screen shows once the keys are typed
//   goal CONDITION [and ...]   an exercise: what the student's own keys should reach
//   hint TEXT                  for the student who is stuck (lines join)
//   answer KEYS                keys that reach the goal, never typed by the lesson
//
// Every line that is not indented, blank or a comment starts with one of these
// words, so a misspelt one is an error rather than text. A CONDITION is
//   LABEL VALUE [within TOL]   the value beside a panel label (without its colon),
//                              or in the table's row ROW under a column heading
//                              (`DETAIL row 4 ...`): a number to the digits
//                              written, or within TOL, or a text as shown
//   LABEL below|above N, LABEL at most|at least N    a number compared
//   kept ...                   the n of the lab's "KEPT n OF m" on the strip
//   text WORDS                 the words in this order in one row of the screen
//
// The same reader serves wavedemo-play, the window and the page, so a lesson that
// one of them takes runs the same in the others.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_script.h"

struct LessonFile {
  std::string name;
  std::string text;  // its lines, each ended by '\n'
  int line = 0;      // of its `file` line
};

struct LessonExpect {
  enum class Kind { field, text };
  enum class Compare { equal, below, above, at_most, at_least };
  Kind kind = Kind::field;
  Compare compare = Compare::equal;
  std::string label;  // field: the panel label without its colon, or a table column's heading
  std::optional<int> row;  // field: a table row (its number in the table's first column)
  std::string value;  // as written: the field's value, or the whole text
  std::optional<double> number;  // field: the value read as a number
  double tolerance = 0;          // field with a number: the largest difference taken
  int line = 0;
  std::string written;  // the line after `expect`, for messages
};

struct LessonKeys {
  std::string script;  // as written, in the key script syntax
  int line = 0, column = 0;  // where the script starts in the lesson
};

// An exercise's goal: conditions the screen must meet together (`and`), checked
// after every command the student gives; each condition reads a figure the
// screen shows, as an expect line does.
struct LessonGoal {
  std::vector<LessonExpect> conditions;
  int line = 0;
  std::string written;  // the line after `goal`, for messages and the handout
};

struct LessonStep {
  std::string title;
  std::vector<std::string> paragraphs;
  std::vector<LessonKeys> keys;     // kept as text, read as they are typed
  std::vector<LessonExpect> expects;
  // An exercise: its goal, a hint for the student, and keys that reach the goal
  // (never typed by the lesson; wavedemo-play checks that they reach it).
  std::optional<LessonGoal> goal;
  std::string hint;
  std::vector<LessonKeys> answer;
  int line = 0;  // of its `step` line
};

struct Lesson {
  std::string title;
  std::vector<LessonFile> files;
  std::vector<LessonStep> steps;
};

struct LessonError {
  int line = 0, column = 0;  // from 1
  std::string message;
};

struct ParsedLesson {
  Lesson lesson;
  std::optional<LessonError> error;  // set: the lesson must not run
};

// The largest lesson every front end reads; a larger one is refused whole.
inline constexpr std::size_t lesson_size_limit = std::size_t{16} << 20;

// A lesson's text: UTF-8 (a leading byte order mark is skipped), without NUL bytes,
// at most lesson_size_limit bytes.
ParsedLesson parse_lesson(std::string_view text);

// A step's keys and lab commands, in order, placed in the lesson: for a reader of
// the lesson (the handout), never for typing it, which reads the text as it goes.
std::vector<ScriptStep> lesson_step_script(const LessonStep& step);

// The largest difference from `value` that still reads as the digits written: half
// a unit in its last digit ("9.1e-33" takes 9.05e-33 to 9.15e-33).
double written_precision(std::string_view value);
