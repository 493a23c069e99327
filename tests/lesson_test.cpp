// The lesson file's reader, the screen's texts its expect lines are checked
// against, and a step's keys written out for the handout.
#include <gtest/gtest.h>

#include "lesson/lesson_file.h"
#include "lesson/lesson_frame.h"
#include "lesson/lesson_keys_text.h"
#include "lesson/lesson_screen.h"
#include "platform/key_script.h"
#include "platform/keys.h"

namespace {

constexpr const char* sample_lesson =
    "# A comment before the title\n"
    "title  Taking a signal apart \n"
    "\n"
    "file FOUR.TXT\n"
    "4\n"
    "0.00000000000000e+00\r\n"
    "6.27905195293134e-02\n"
    "file COEF.TXT\n"
    "2   1\n"
    "\n"
    "step The parameters\n"
    "  The program starts\n"
    "\ton its help page.\n"
    "\n"
    "  A keystroke later it shows the parameters.\n"
    "keys {F1}\n"
    "keys A1.5{Enter}\n"
    "expect SIGNAL MSE 9.1e-33\n"
    "expect SIG. IN FOUR.TXT\n"
    "expect SIGNAL MSE 0 within 1e-30\n"
    "expect text DETAIL LEVEL\n"
    "step\n";

TEST(LessonFile, ReadsTitleFilesStepsKeysAndExpects) {
  const ParsedLesson parsed = parse_lesson(sample_lesson);
  // ASSERT stops the test here on a parse error; the indexing into files and steps below would
  // otherwise read past the end of empty vectors.
  ASSERT_FALSE(parsed.error) << parsed.error->line << ":" << parsed.error->column << " " << parsed.error->message;
  const Lesson& lesson = parsed.lesson;
  EXPECT_EQ(lesson.title, "Taking a signal apart");

  // A file runs to a blank line or to the next file; CR line ends are dropped.
  ASSERT_EQ(lesson.files.size(), 2u);
  EXPECT_EQ(lesson.files[0].name, "FOUR.TXT");
  // The second number's line ended in CR LF in the sample and keeps only the LF. The `file
  // COEF.TXT` line ends this text without a blank line between them.
  EXPECT_EQ(lesson.files[0].text, "4\n0.00000000000000e+00\n6.27905195293134e-02\n");
  EXPECT_EQ(lesson.files[0].line, 4);
  // The spaces inside a file's line are data and stay as written, unlike those around the title,
  // which are trimmed.
  EXPECT_EQ(lesson.files[1].text, "2   1\n");

  ASSERT_EQ(lesson.steps.size(), 2u);
  const LessonStep& step = lesson.steps[0];
  EXPECT_EQ(step.title, "The parameters");
  EXPECT_EQ(step.line, 11);
  // Lines join into paragraphs; "keystroke" is text, not a keys line.
  ASSERT_EQ(step.paragraphs.size(), 2u);
  // The indents, two spaces on one line and a tab on the next, are dropped and one space joins the
  // lines. The indented blank-separated line after them starts the second paragraph.
  EXPECT_EQ(step.paragraphs[0], "The program starts on its help page.");
  EXPECT_EQ(step.paragraphs[1], "A keystroke later it shows the parameters.");
  const std::vector<uint16_t> keys = {key_f1, *key_for_char('A'), *key_for_char('1'), *key_for_char('.'),
                                      *key_for_char('5'), key_enter};
  std::vector<uint16_t> typed;
  // The step's script runs its keys lines together in order: {F1} from the first, then A, 1, ., 5
  // and Enter from the second, six keys with nothing in between for the line break.
  for (const ScriptStep& key : lesson_step_script(step)) typed.push_back(key.key);
  EXPECT_EQ(typed, keys);
  ASSERT_EQ(step.keys.size(), 2u);
  EXPECT_EQ(step.keys[1].script, "A1.5{Enter}");
  EXPECT_EQ(step.keys[1].line, 17);

  ASSERT_EQ(step.expects.size(), 4u);
  const LessonExpect& mse = step.expects[0];
  EXPECT_EQ(mse.kind, LessonExpect::Kind::field);
  EXPECT_EQ(mse.label, "SIGNAL MSE");
  EXPECT_EQ(mse.value, "9.1e-33");
  EXPECT_DOUBLE_EQ(*mse.number, 9.1e-33);
  // Without `within`, the tolerance is half a unit of the last digit written: 9.1e-33 has one
  // decimal, so half of 0.1e-33 is 0.05e-33.
  EXPECT_DOUBLE_EQ(mse.tolerance, 0.05e-33);
  EXPECT_EQ(mse.line, 18);
  EXPECT_FALSE(step.expects[1].number);  // a file name is compared as text
  EXPECT_EQ(step.expects[1].label, "SIG. IN");
  // `within 1e-30` replaces the tolerance taken from the digits, which for a bare 0 would be 0.5
  // and let almost any small error pass.
  EXPECT_DOUBLE_EQ(step.expects[2].tolerance, 1e-30);
  EXPECT_EQ(step.expects[3].kind, LessonExpect::Kind::text);
  EXPECT_EQ(step.expects[3].value, "DETAIL LEVEL");
  // A bare `step` at the end of the text still opens a step, here one with an empty title.
  EXPECT_TRUE(lesson.steps[1].title.empty());
}

// A lab command stands among the keys where it is written, and keeps its place in
// the lesson for messages.
TEST(LessonFile, ALabCommandKeepsItsPlaceAmongTheKeys) {
  const ParsedLesson parsed = parse_lesson(
      "title T\nstep S\nkeys {F1}E{lab threshold soft universal}E\nkeys  {lab scale common}\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  const std::vector<ScriptStep> script = lesson_step_script(parsed.lesson.steps[0]);
  ASSERT_EQ(script.size(), 5u);
  EXPECT_EQ(script[0].key, key_f1);
  EXPECT_EQ(script[1].key, *key_for_char('E'));
  EXPECT_EQ(script[2].lab, "threshold soft universal");
  EXPECT_EQ(script[2].line, 3);
  // Columns count from 1 in the lesson's line, not in the script: `keys ` takes 1 to 5, `{F1}` 6
  // to 9, E is 10 and the brace of the lab command is 11.
  EXPECT_EQ(script[2].column, 11);
  EXPECT_EQ(script[3].key, *key_for_char('E'));
  EXPECT_EQ(script[3].kind, ScriptStep::Kind::key);
  EXPECT_EQ(script[4].lab, "scale common");
  EXPECT_EQ(script[4].line, 4);
  // Two spaces follow `keys` on this line, so the command's brace is at column 7; the extra space
  // counts.
  EXPECT_EQ(script[4].column, 7);
}

// `text` is a string_view with its own length because one case holds a NUL, where a C string would
// end. Lines and columns count from 1.
struct BadLesson {
  std::string_view text;
  int line, column;
  const char* message;
};

// Most positions name the offending word, not its line's start. In `keys {F1}TO../OUT.TXT{Enter}`
// T is column 10 and O is 11, so the file name starts at 12. A lab command's error is likewise
// moved into the lesson's own columns: in `keys E{lab wavelet d7}` the wavelet's name is at 20.
// The NUL case passes a length of 17, the 15 bytes of its first two lines, then A and the NUL.
const BadLesson bad_lessons[] = {
    {"", 1, 1, "a lesson starts with a line 'title TEXT'"},
    {"\n\n", 2, 1, "a lesson starts with a line 'title TEXT'"},
    {"step One\n", 1, 1, "a lesson starts with a line 'title TEXT'"},
    {"title\nstep S\n", 1, 1, "a lesson starts with a line 'title TEXT'"},
    {"title T\n", 1, 1, "a lesson needs at least one 'step'"},
    {"title T\ntitle U\nstep S\n", 2, 1, "a lesson has one title"},
    {"title T\n  The text\nstep S\n", 2, 1, "before the first step a lesson holds only its title and its files"},
    {"title T\nstep S\nKeys E\n", 3, 1, "'Keys' is not a lesson's word (title, file, step, keys, expect, goal, hint, answer): a step's text is indented"},
    {"title T\nstep S\n  Some text.\nexpeect LENGTH 4\n", 4, 1, "'expeect' is not a lesson's word (title, file, step, keys, expect, goal, hint, answer): a step's text is indented"},
    // A long word is named by its start, cut between characters.
    {"title T\nstep S\nx\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1 text\n", 3, 1,
     "'x\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1\xce\xb1'... is not a lesson's word (title, file, step, keys, expect, goal, hint, answer): a step's text is indented"},
    {"title T\nstep S\nThe text unindented\n", 3, 1, "'The' is not a lesson's word (title, file, step, keys, expect, goal, hint, answer): a step's text is indented"},
    {"title T\nstep S\nanswer E\n", 3, 1, "an answer follows the goal it reaches"},
    {"title T\nstep S\ngoal\n", 3, 1, "'goal' needs what the screen should show"},
    {"title T\nstep S\ngoal LENGTH 4\ngoal LEVELS 3\n", 4, 1, "a step has one goal: join its conditions with 'and'"},
    {"title T\nstep S\ngoal SIGNAL MSE below x\n", 3, 23, "'below' needs a number after it"},
    {"title T\nstep S\ngoal LENGTH 4 and\n", 3, 15, "'and' needs a condition after it"},
    {"title T\nstep S\ngoal LENGTH 4 and LEVELS\n", 3, 25, "'goal' needs a panel label and the value beside it, or 'text' and a text"},
    {"title T\nstep S\nhint\n", 3, 1, "'hint' needs its text"},
    {"title T\nstep S\nexpect DETAIL row x 0.5\n", 3, 19, "'row' needs a row's number, as the table's first column shows it"},
    {"title T\nstep S\nfile A.TXT\n1\n", 3, 1, "files come before the first step"},
    {"title T\nfile A/B.TXT\n1\nstep S\n", 2, 6, "a file name may not hold a path: the file stays in this folder"},
    {"title T\nfile ABCDEFGHIJK.TXT\n1\nstep S\n", 2, 6, "a file name holds at most 14 characters"},
    {"title T\nfile ..\n1\nstep S\n", 2, 6, "a file name may not be . or ..: they name folders"},
    {"title T\nfile A B\n1\nstep S\n", 2, 6, "a file name is letters, digits, '.', '_' and '-'"},
    // What a lab command writes stays in this folder too, whether it is named or not.
    {"title T\nstep S\nkeys {lab signal t to ../UP7.TXT}\n", 3, 23, "../UP7.TXT: a file name may not hold a path: the file stays in this folder"},
    {"title T\nstep S\nkeys E{lab samples 1,2 to /TMP/X.TXT}\n", 3, 27, "/TMP/X.TXT: a file name may not hold a path: the file stays in this folder"},
    {"title T\nstep S\nkeys {lab threshold soft 1 to ..}\n", 3, 31, "..: a file name may not be . or ..: they name folders"},
    // And so do the names it types into the program's name fields (I, O, R, W).
    {"title T\nstep S\nkeys {F1}TO../OUT.TXT{Enter}\n", 3, 12, "../OUT.TXT: a file name may not hold a path: the file stays in this folder"},
    {"title T\nstep S\nkeys {F1}W/TMP/C.TXT{Enter}\n", 3, 11, "/TMP/C.TXT: a file name may not hold a path: the file stays in this folder"},
    {"title T\nfile A.TXT\n1\nfile a.txt\n1\nstep S\n", 4, 6, "the file a.txt is already given on line 2"},
    {"title T\nfile A.TXT\nstep S\n", 2, 6, "the file A.TXT needs its lines right after its 'file' line"},
    {"title T\nstep S\nkeys ab\nkeys {F1}{Nope}\n", 4, 10, "unknown key name {Nope}"},
    {"title T\nstep S\nkeys {F1\n", 3, 6, "'{' without a closing '}' on its line"},
    {"title T\nstep S\nkeys E{shot a}\n", 3, 7, "a lesson takes no shots: its handout has one after each step"},
    {"title T\nstep S\nkeys E{lab wavelet d7}\n", 3, 20, "unknown wavelet 'd7': the names are haar, d4, d6, c6"},
    {"title T\nstep S\nexpect\n", 3, 7, "'expect' needs a panel label and the value beside it, or 'text' and a text"},
    {"title T\nstep S\nexpect LEVELS\n", 3, 14, "'expect' needs a panel label and the value beside it, or 'text' and a text"},
    {"title T\nstep S\nexpect text\n", 3, 8, "'expect text' needs the text it looks for"},
    {"title T\nstep S\nexpect SIGNAL MSE 1 within -1\n", 3, 28, "a tolerance is a number of 0 or more"},
    {"title T\nstep S\nexpect SIGNAL MSE 1 within 0x10\n", 3, 28, "a tolerance is a number of 0 or more"},
    {"title T\nstep S\nexpect SIG. IN A.TXT within 1\n", 3, 16, "'within' needs a number before it"},
    // A value whose digits allow any difference, or that is no finite number.
    {"title T\nstep S\nexpect SIGNAL MSE 0e400\n", 3, 19, "0e400 is not a finite number"},
    {"title T\nstep S\nexpect SIGNAL MSE 1e400\n", 3, 19, "1e400 is not a finite number"},
    {"title T\nstep S\nexpect SIGNAL MSE -1e999 within 1\n", 3, 19, "-1e999 is not a finite number"},
    // An empty lab command, and one inside a keys line's braces.
    {"title T\nstep S\nkeys {F1}{lab }E\n", 3, 10, "no command: wavelet, angles, threshold, signal, samples, scale or map"},
    {"title T\nstep S\nkeys {F1}{lab    }E\n", 3, 10, "no command: wavelet, angles, threshold, signal, samples, scale or map"},
    // Text that is not UTF-8, or holds a NUL, never reaches the strip or the handout.
    {std::string_view("title T\nstep S\nA\0B\n", 17), 3, 2, "a NUL byte: a lesson is text"},
    {"title T\nstep \xff\n", 2, 6, "this byte is not UTF-8: save the lesson as UTF-8"},
    {"title T\nstep S\nan overlong \xc0\xaf slash\n", 3, 13, "this byte is not UTF-8: save the lesson as UTF-8"},
    {"title T\nstep S\ncut short \xe2\x82\n", 3, 11, "this byte is not UTF-8: save the lesson as UTF-8"},
    {"title T\nstep S\na surrogate \xed\xa0\x80\n", 3, 13, "this byte is not UTF-8: save the lesson as UTF-8"},
    // A byte order mark is skipped once, at the start only.
    {"\xEF\xBB\xBF\xEF\xBB\xBFtitle T\nstep S\n", 1, 1, "a lesson starts with a line 'title TEXT'"},
};

TEST(LessonFile, ReportsErrorsWithLineAndColumn) {
  for (const BadLesson& c : bad_lessons) {
    const ParsedLesson parsed = parse_lesson(c.text);
    // This must be an ASSERT: the lines below dereference the error, which isn't there if the
    // lesson is wrongly accepted.
    ASSERT_TRUE(parsed.error) << c.text;
    EXPECT_EQ(parsed.error->line, c.line) << c.text;
    EXPECT_EQ(parsed.error->column, c.column) << c.text;
    EXPECT_EQ(parsed.error->message, c.message) << c.text;
    // The reader hands back no steps along with an error, even when good steps came before it, so
    // a caller that overlooks the error has nothing to run.
    EXPECT_TRUE(parsed.lesson.steps.empty()) << "a lesson with an error must not run: " << c.text;
  }
}

// Every front end reads lessons up to one size and refuses a larger one whole.
TEST(LessonFile, ALessonBeyondTheSizeLimitIsRefusedWhole) {
  std::string text = "title T\nstep S\nkeys ";
  // The text so far is 20 bytes: 8 for the title line, 7 for the step line and 5 for `keys `. One
  // more is kept for the line end, so limit - 21 letters bring the lesson to exactly the limit.
  text += std::string(lesson_size_limit - text.size() - 1, 'E') + "\n";
  const ParsedLesson largest = parse_lesson(text);
  ASSERT_FALSE(largest.error) << largest.error->message;
  EXPECT_EQ(largest.lesson.steps[0].keys[0].script.size(), lesson_size_limit - 21);
  // The extra E goes before the final line end, so the lesson stays well formed and is one byte
  // over the limit; size is the only reason left to refuse it.
  text.insert(text.size() - 1, "E");
  const ParsedLesson larger = parse_lesson(text);
  ASSERT_TRUE(larger.error);
  EXPECT_EQ(larger.error->line, 1);
  EXPECT_EQ(larger.error->message, "a lesson holds at most 16 MiB: this one is larger");
}

// A byte order mark from an editor and text in UTF-8 read as written.
TEST(LessonFile, AByteOrderMarkIsSkippedAndUtf8Kept) {
  // The three bytes EF BB BF before `title` are the mark. Were they kept, the first word would not
  // be `title` and the lesson would be refused.
  const ParsedLesson parsed = parse_lesson("\xEF\xBB\xBFtitle Ondelettes \xc3\xa0 la main\nstep \xe2\x80\x9cOne\xe2\x80\x9d\nkeys {F1}\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  EXPECT_EQ(parsed.lesson.title, "Ondelettes \xc3\xa0 la main");
  EXPECT_EQ(parsed.lesson.steps[0].title, "\xe2\x80\x9cOne\xe2\x80\x9d");
}

// The precision is half a unit of the last digit written, scaled by the exponent: 0.0163 ends at
// the fourth decimal and gives 0.00005, while 2e3 ends at the thousands and gives 500. The sign
// plays no part.
TEST(LessonFile, ANumberHoldsToTheDigitsWritten) {
  const struct {
    const char* written;
    double precision;
  } cases[] = {{"1", 0.5}, {"312", 0.5}, {"0.0163", 0.00005}, {"9.1e-33", 0.05e-33},
               {"-0.1830127019", 0.5e-10}, {"6.7E-07", 0.05e-7}, {"2e3", 500}};
  // The allowed difference is relative, because the precisions run from 5e-35 to 500: one fixed
  // margin would either let any tiny value pass or demand too much of the large ones.
  for (const auto& c : cases) EXPECT_NEAR(written_precision(c.written), c.precision, c.precision * 1e-9) << c.written;
}

// Builds a text's box from its left and top corner, with a height of 8. The default width of 40 is
// what the overlaps below depend on: a text at x 0 reaches to 39, so one at 20 covers part of it
// and one at 100 doesn't.
ShownText at(int left, int top, std::string text, int width = 40) { return {left, top, width, 8, std::move(text)}; }

// A screen whose every pixel is lit, so that only the model's own rules drop a text.
bool all_lit(int, int) { return true; }

// Lists the texts still on the screen in the order they were drawn. `lit` answers for a pixel; a
// text whose box it finds dark is left out, even if nothing in the model covered it.
std::vector<std::string> texts_of(const ScreenTexts& screen, const std::function<bool(int, int)>& lit = all_lit) {
  std::vector<std::string> out;
  for (const ShownText& t : screen.shown(lit)) out.push_back(t.text);
  return out;
}

TEST(ScreenTexts, ATextStaysUntilSomethingCoversIt) {
  ScreenTexts screen;
  screen.drawn(at(0, 0, "LEFT"));
  screen.drawn(at(100, 0, "RIGHT"));
  screen.drawn(at(0, 20, "BELOW"));
  // A partial overlap removes the whole older text: OVER spans x 20 to 59 and LEFT 0 to 39, on the
  // same rows.
  screen.drawn(at(20, 0, "OVER"));  // overlaps LEFT only
  EXPECT_EQ(texts_of(screen), (std::vector<std::string>{"RIGHT", "BELOW", "OVER"}));
  // The cleared rows 18 to 30 hold BELOW, which spans 20 to 27, and leave alone the texts on rows
  // 0 to 7.
  screen.cleared(0, 18, 639, 30);
  EXPECT_EQ(texts_of(screen), (std::vector<std::string>{"RIGHT", "OVER"}));
  // A bar that wiped a text leaves its box dark.
  EXPECT_EQ(texts_of(screen, [](int x, int) { return x >= 100; }), std::vector<std::string>{"RIGHT"});
}

TEST(ScreenTexts, ScrolledTextsMoveWithTheirImage) {
  ScreenTexts screen;
  screen.drawn(at(0, 10, "TOP BAND"));
  screen.drawn(at(0, 170, "MIDDLE BAND"));
  screen.drawn(at(0, 330, "BOTTOM BAND"));
  // Only the address of `image` matters: it is the key that ties the put to the save before it,
  // and its value isn't used here.
  const int image = 0;
  // Bands 2 and 3 move up by one band, over the first; the bottom is redrawn.
  screen.saved(&image, 0, 160, 639, 479);
  // The save began at row 160 and the put begins at 0, so its texts move up by 160. Rows 0 to 319
  // are overwritten, which drops TOP BAND and the old copy of MIDDLE BAND.
  screen.put(&image, 0, 0, 639, 319);
  // The old copy of BOTTOM BAND at row 330 lies below the put, so only this clearing removes it.
  // Without it the text would be listed twice.
  screen.cleared(0, 320, 639, 479);
  screen.drawn(at(0, 330, "NEW BAND"));
  const std::vector<ShownText> shown = screen.shown(all_lit);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "MIDDLE BAND");
  // 170 - 160 = 10, and for BOTTOM BAND 330 - 160 = 170.
  EXPECT_EQ(shown[0].top, 10);
  EXPECT_EQ(shown[1].text, "BOTTOM BAND");
  EXPECT_EQ(shown[1].top, 170);
  EXPECT_EQ(shown[2].text, "NEW BAND");
}

// Parses one line inside the smallest valid lesson, so the tests use the real reader's labels and
// tolerances. ASSERT can't be used in a function that returns a value; on a parse error the steps
// are empty and `at(0)` throws, which fails the test.
LessonExpect expect_line(const std::string& line) {
  ParsedLesson parsed = parse_lesson("title T\nstep S\n" + line + "\n");
  EXPECT_FALSE(parsed.error) << line;
  return parsed.lesson.steps.at(0).expects.at(0);
}

// Label and value are joined into one line and split again by the reader, so a caller can't force
// a split: it has to be one the reader would find itself.
LessonExpect field(const char* label, const char* value, const char* within = nullptr) {
  return expect_line(std::string("expect ") + label + " " + value + (within ? std::string(" within ") + within : ""));
}

TEST(ScreenTexts, ExpectLinesReadThePanelAsShown) {
  // The panel's last rows as the program draws them.
  const std::vector<ShownText> panel = {
      at(328, 115, "LEVELS:", 50),  at(384, 115, "3", 6),
      at(424, 115, "SIGNAL MSE:", 76), at(504, 115, "9.095940724e-33", 90),
      at(328, 18, "SIG. IN:", 50), at(384, 18, "STEP.TXT", 60),
      at(326, 159, " 5.0000e-01", 70)};
  // The digits written decide. The panel's 9.095940724e-33 is 0.0041e-33 from 9.1e-33, inside its
  // 0.05e-33, but 0.104e-33 from 9.2e-33, outside. A label has to match whole up to its colon, so
  // `SIG.` doesn't find `SIG. IN:`.
  const struct {
    LessonExpect expect;
    const char* unmet;  // nullptr: met
  } cases[] = {
      {field("SIGNAL MSE", "9.1e-33"), nullptr},
      {field("SIGNAL MSE", "9.0959e-33"), nullptr},
      {field("SIGNAL MSE", "9.2e-33"), "SIGNAL MSE shows 9.095940724e-33, expected 9.2e-33"},
      {field("SIGNAL MSE", "0", "1e-30"), nullptr},
      {field("SIGNAL MSE", "0", "1e-33"), "SIGNAL MSE shows 9.095940724e-33, expected 0 within 1e-33"},
      {field("LEVELS", "3"), nullptr},  // the nearest value on its row, not the error's
      {field("LEVELS", "4"), "LEVELS shows 3, expected 4"},
      {field("SIG. IN", "STEP.TXT"), nullptr},
      {field("SIG. IN", "CHIRP.TXT"), "SIG. IN shows STEP.TXT, expected CHIRP.TXT"},
      {field("LENGTH", "312"), "the screen shows no \"LENGTH:\""},
      {field("SIG.", "IN"), "the screen shows no \"SIG.:\""},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> unmet = unmet_expect(c.expect, panel);
    if (!c.unmet) {
      EXPECT_FALSE(unmet) << c.expect.written << ": " << *unmet;
    } else {
      // An empty result means the line is met; `value_or` turns it into the word "met", so a
      // wrongly met case fails with a readable comparison instead of dereferencing nothing.
      EXPECT_EQ(unmet.value_or("met"), c.unmet) << c.expect.written;
    }
  }
  // A text condition built by hand needs only its kind and value; no label or number takes part in
  // the comparison.
  LessonExpect text;
  text.kind = LessonExpect::Kind::text;
  text.value = "5.0000e-01";  // the graphs pad their labels for the sign
  EXPECT_FALSE(unmet_expect(text, panel));
  text.value = "DETAIL LEVEL";
  EXPECT_EQ(unmet_expect(text, panel).value_or("met"), "the screen shows no \"DETAIL LEVEL\" in one row");
}

// Words are read across the texts of one row; the table by its headings and rows.
TEST(ScreenTexts, ExpectLinesReadRowsAndTheTable) {
  // The level view: a graph's label and its level's number, drawn as two texts.
  const std::vector<ShownText> level = {at(131, 140, "INTERMEDIATE APPROXIMATION", 159), at(529, 140, "DETAIL LEVEL", 71),
                                        at(609, 140, "1", 7), at(529, 300, "DETAIL LEVEL", 71),
                                        at(609, 300, "0", 7)};
  // The table at level 2, as the program draws its headings (one text for three).
  const std::vector<ShownText> table = {
      at(0, 0, "LVL/ELEMT   DECOMP. APPROX.   DECOMP. DETAIL", 352), at(376, 0, "RECON. APPROX.   RECON. DETAIL", 240),
      at(8, 8, "2", 8),   at(40, 8, "0", 8),   at(96, 8, "0", 8),   at(240, 8, "0", 8),
      at(8, 16, "2", 8),  at(40, 16, "1", 8),  at(96, 16, "0.09406187655", 104), at(240, 16, "-0.03127135702", 112),
      at(376, 16, "0", 8), at(512, 16, "0", 8), at(0, 472, "Esc - EXIT   PGUP/PGDN - PAGE UP/DOWN", 296)};
  // The headings are in cells 8 pixels wide, which places a column inside a shared text: `DECOMP.
  // DETAIL` starts at character 30, so at x 240, where its values are drawn. `row 1` is the line
  // at y 16, whose cell at x 40 shows 1; the 2 at x 8 is the level and is the same in both rows.
  // There -0.03127135702 is 0.00073 from -0.032, more than the 0.0005 its three decimals allow. In
  // the level view `LEVEL 1 DETAIL` fails because the next DETAIL is on another row.
  const struct {
    const std::vector<ShownText>& screen;
    const char* line;   // after `expect`
    const char* unmet;  // nullptr: met
  } cases[] = {
      {level, "text DETAIL LEVEL 1", nullptr},
      {level, "text LEVEL 0", nullptr},
      {level, "text APPROXIMATION DETAIL", nullptr},  // two texts of one row
      {level, "text LEVEL 1 DETAIL", "the screen shows no \"LEVEL 1 DETAIL\" in one row"},
      {level, "text DETAIL LEVEL 2", "the screen shows no \"DETAIL LEVEL 2\" in one row"},
      {level, "text DETAI", "the screen shows no \"DETAI\" in one row"},  // words, not parts of them
      {table, "text DETAIL", nullptr},
      {table, "text DECOMP. DETAIL RECON. APPROX.", nullptr},
      {table, "DECOMP. DETAIL row 1 -0.0313 within 1e-4", nullptr},
      {table, "DECOMP. DETAIL row 1 -0.03127135702", nullptr},
      {table, "DECOMP. DETAIL row 1 -0.032", "DECOMP. DETAIL row 1 shows -0.03127135702, expected -0.032"},
      {table, "DECOMP. APPROX. row 1 above 0.09", nullptr},
      {table, "DECOMP. APPROX. row 1 at most 0.09", "DECOMP. APPROX. row 1 shows 0.09406187655, expected at most 0.09"},
      {table, "RECON. DETAIL row 1 0", nullptr},
      {table, "DECOMP. DETAIL row 0 at least 0", nullptr},
      {table, "RECON. DETAIL row 0 0", "the table shows nothing in row 0 under \"RECON. DETAIL\""},
      {table, "DECOMP. DETAIL row 7 0", "the table shows no row 7 (PgDn and PgUp page through it)"},
      {table, "DETAIL row 1 0", "the table has no column \"DETAIL\""},
      {table, "LENGTH 312", "the screen shows no \"LENGTH:\": the coefficient table covers the panel (Esc closes it)"},
      {level, "DECOMP. DETAIL row 1 0", "'row' reads the coefficient table, and it is not open (V opens it)"},
  };
  for (const auto& c : cases) {
    // `c.line` leaves out the word `expect`, which is put back here so that the reader parses the
    // condition as it would in a lesson.
    const std::optional<std::string> unmet = unmet_expect(expect_line(std::string("expect ") + c.line), c.screen);
    if (!c.unmet) {
      EXPECT_FALSE(unmet) << c.line << ": " << *unmet;
    } else {
      EXPECT_EQ(unmet.value_or("met"), c.unmet) << c.line;
    }
  }
}

// A goal: every condition, `kept` read from the lab's words on the strip.
TEST(ScreenTexts, AGoalNeedsAllItsConditions) {
  const ParsedLesson parsed =
      parse_lesson("title T\nstep S\ngoal kept at most 40 and SIGNAL MSE below 0.01\nhint H\nanswer E\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  const LessonStep& step = parsed.lesson.steps[0];
  ASSERT_TRUE(step.goal);
  ASSERT_EQ(step.goal->conditions.size(), 2u);
  // The goal's text is kept as written, without the word `goal`, beside the conditions split at
  // `and`.
  EXPECT_EQ(step.goal->written, "kept at most 40 and SIGNAL MSE below 0.01");
  EXPECT_EQ(step.hint, "H");
  ASSERT_EQ(step.answer.size(), 1u);
  EXPECT_EQ(step.answer[0].script, "E");
  // Only the error's value changes between the cases, so each case below that isn't met breaks one
  // condition alone and its message doesn't depend on the order they are checked in.
  const auto panel = [](const char* mse) {
    return std::vector<ShownText>{at(424, 115, "SIGNAL MSE:", 76), at(504, 115, mse, 90)};
  };
  // The count is the number right behind KEPT, 36; the threshold before it and the total of 267
  // must not be taken for it.
  const std::string_view said = "HARD THRESHOLD 0.02: KEPT 36 OF 267 DETAIL COEFFICIENTS IN THRESH.TXT";
  EXPECT_FALSE(unmet_goal(*step.goal, panel("0.0004915629946"), said));
  EXPECT_EQ(unmet_goal(*step.goal, panel("0.0102"), said).value_or("met"), "SIGNAL MSE shows 0.0102, expected below 0.01");
  EXPECT_EQ(unmet_goal(*step.goal, panel("0.0004"), "HARD THRESHOLD 0.0117: KEPT 45 OF 267").value_or("met"),
            "kept shows 45, expected at most 40");
  // With no count on the strip the goal is unmet, although the error is small enough: a condition
  // that can't be read doesn't pass.
  EXPECT_EQ(unmet_goal(*step.goal, panel("0.0004"), "").value_or("met"),
            "the strip shows no \"KEPT n OF m\": a threshold command (lab) shows it");
}

TEST(LessonKeysText, AnEntryFieldsTextIsOneTypedText) {
  const struct {
    const char* script;
    const char* written;
  } cases[] = {
      {"{F1}ETCE", "F1 E T C E"},
      {"A1.2{Enter}E", "A [1.2] Enter E"},
      {"INOISY.TXT{Enter}", "I [NOISY.TXT] Enter"},
      {"P2{Esc}", "P [2] Esc"},
      {"A{Enter}", "A Enter"},        // nothing typed
      {"AB{Enter}", "A [B] Enter"},    // B is the angle's text here
      {"ETC", "E T C"},                // no entry opened
      {"A12", "A 1 2"},                // an entry not closed yet: keys as they are
      {"{F12}{PgDn} ", "F12 PgDn Space"},
  };
  for (const auto& c : cases) {
    const KeyScript script = parse_key_script(c.script);
    std::vector<uint16_t> keys;
    // The scripts above hold keys only, so taking `key` from each step is enough; a lab command's
    // step has its content in `lab`.
    for (const ScriptStep& s : script.steps) keys.push_back(s.key);
    std::string written;
    // The words are joined by single spaces and typed ones put in brackets, so the expected
    // strings can tell a typed `[2]` from a key 2.
    for (const KeyWords& w : describe_keys(keys))
      written += (written.empty() ? "" : " ") + (w.typed ? "[" + w.text + "]" : w.text);
    EXPECT_EQ(written, c.written) << c.script;
  }
}

}  // namespace

namespace {

TEST(LessonStrip, HeadingKeysAndTextInLinesThatFit) {
  // Three steps are the least that show both ends and a middle: the first has no step to go back
  // to, the last none to go on to, and the middle one has both keys.
  const ParsedLesson parsed = parse_lesson(
      "title T\n"
      "step First\n  One two three four five six seven.\n\n  A verylongwordthatdoesnotfit here.\n"
      "step Middle\n"
      "step\n");
  ASSERT_FALSE(parsed.error);
  // At width 20 the 18 characters of the heading leave no room for the keys, which take a line of
  // their own. `A` is followed by a word of 26 letters: it starts on a new line, is cut after 20,
  // and its rest, `notfit`, shares a line with `here.`. A new paragraph starts a new line without
  // a blank one.
  EXPECT_EQ(lesson_strip_text(parsed.lesson, 0, 20),
            "STEP 1 OF 3: First\n(F9 NEXT)\nOne two three four\nfive six seven.\nA\nverylongwordthatdoes\nnotfit here.");
  // The index counts from 0 and the heading from 1. At width 80 the keys fit behind the title on
  // one line.
  EXPECT_EQ(lesson_strip_text(parsed.lesson, 1, 80), "STEP 2 OF 3: Middle (F9 NEXT F8 BACK)");
  // A step without a title drops the colon as well, so the heading doesn't end in an empty name.
  EXPECT_EQ(lesson_strip_text(parsed.lesson, 2, 80), "STEP 3 OF 3 (F8 BACK)");
}

}  // namespace
