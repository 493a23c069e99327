/*
 * Checks that a lesson written out by write_lesson reads back through parse_lesson as the same
 * lesson, and that one which could not do so is turned down with a message. Both tests start from
 * sample_lesson: the first compares the parsed copy with it part by part, the second spoils one
 * field in a fresh copy for each case. Key scripts are compared by what they type, so another
 * spelling of the same keys passes.
 */
#include "lesson/lesson_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/lesson_file.h"
#include "platform/key_script.h"

namespace {

// What a script types, key by key and lab command by lab command.
std::vector<std::string> typed(const std::vector<LessonKeys>& keys) {
  std::vector<std::string> out;
  // The steps of every line run into one list, so where one line of keys ends and the next begins
  // makes no difference to the comparison.
  for (const LessonKeys& line : keys)
    for (const ScriptStep& s : parse_key_script(line.script).steps)
      out.push_back(s.lab.empty() ? std::to_string(s.key) : "lab " + s.lab);
  return out;
}

Lesson sample_lesson() {
  Lesson lesson;
  lesson.title = "Keys typed on the page";
  lesson.files = {{"SIG.TXT", "4\n1\n-2\n3\n.5\n", 0}, {"last.txt", "2\n1\n2", 0}};
  LessonStep step;
  step.title = "One";
  // The second paragraph begins with the word keys, yet must come back as a paragraph.
  step.paragraphs = {"Press E.", "keys E reads as text: it is indented."};
  // Blanks at the ends of a line, line ends, braces and a lab command.
  step.keys = {{"  {F1}A.5{Enter}\nE {{} {lab signal t*t 64}  ", 0, 0}};
  LessonExpect expect;
  expect.written = "ALPHA .5";
  step.expects = {expect};
  // An exercise: a goal of two conditions, a hint and an answer.
  LessonStep exercise;
  // Only the wording is given and the conditions stay empty; the two conditions expected after
  // reading come from parsing that wording.
  exercise.goal = LessonGoal{{}, 0, "kept at most 40 and SIGNAL MSE below 0.001"};
  exercise.hint = "A threshold.";
  exercise.answer = {{"{lab threshold hard 0.02}E", 0, 0}};
  lesson.steps = {step, exercise};
  return lesson;
}

TEST(LessonWriter, ReadsBackTheSame) {
  const Lesson lesson = sample_lesson();
  std::string problem;
  const std::optional<std::string> text = write_lesson(lesson, problem);
  ASSERT_TRUE(text) << problem;
  const ParsedLesson back = parse_lesson(*text);
  ASSERT_FALSE(back.error) << back.error->line << ": " << back.error->message << "\n" << *text;
  EXPECT_EQ(back.lesson.title, lesson.title);
  // An assertion that stops the test, since the lines below index both files.
  ASSERT_EQ(back.lesson.files.size(), 2u);
  EXPECT_EQ(back.lesson.files[0].name, "SIG.TXT");
  EXPECT_EQ(back.lesson.files[0].text, lesson.files[0].text);
  EXPECT_EQ(back.lesson.files[1].text, "2\n1\n2\n");  // its last line gets its line end
  ASSERT_EQ(back.lesson.steps.size(), 2u);
  const LessonStep& step = back.lesson.steps[0];
  EXPECT_EQ(step.title, "One");
  EXPECT_EQ(step.paragraphs, lesson.steps[0].paragraphs);
  EXPECT_EQ(typed(step.keys), typed(lesson.steps[0].keys)) << *text;
  ASSERT_EQ(step.expects.size(), 1u);
  EXPECT_EQ(step.expects[0].written, "ALPHA .5");
  const LessonStep& exercise = back.lesson.steps[1];
  // The exercise has an answer but no keys, so the answer's script must not turn up here.
  EXPECT_TRUE(typed(exercise.keys).empty());
  ASSERT_TRUE(exercise.goal);
  EXPECT_EQ(exercise.goal->written, "kept at most 40 and SIGNAL MSE below 0.001");
  EXPECT_EQ(exercise.goal->conditions.size(), 2u);
  EXPECT_EQ(exercise.hint, "A threshold.");
  EXPECT_EQ(typed(exercise.answer), typed(lesson.steps[1].answer));
}

// What would read back as something else is refused, with why.
TEST(LessonWriter, RefusesWhatWouldNotReadBack) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing.
    void (*change)(Lesson&);
    const char* says;
  };
  const Case cases[] = {
      {"a title of two lines", [](Lesson& l) { l.title = "A\nB"; }, "title is one line"},
      {"no title", [](Lesson& l) { l.title.clear(); }, "title is one line"},
      {"a blank line in a file", [](Lesson& l) { l.files[0].text = "2\n\n1\n"; }, "blank or begins with a keyword"},
      {"a keyword in a file", [](Lesson& l) { l.files[0].text = "1\nstep 2\n"; }, "blank or begins with a keyword"},
      {"an empty file", [](Lesson& l) { l.files[0].text.clear(); }, "is empty"},
      {"a path", [](Lesson& l) { l.files[0].name = "../UP7.TXT"; }, "may not hold a path"},
      {"a paragraph of two lines", [](Lesson& l) { l.steps[0].paragraphs[0] = "a\nb"; }, "one line"},
  };
  for (const Case& c : cases) {
    Lesson lesson = sample_lesson();
    c.change(lesson);
    std::string problem;
    EXPECT_FALSE(write_lesson(lesson, problem)) << c.what;
    // Only a fragment of the message is looked for; the rest of its wording may change.
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
  }
}

}  // namespace
