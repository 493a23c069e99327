// The handout's page: the exercise box with and without its answer, the view's
// picture where a step shows it, and the QR codes' addresses.
#include <gtest/gtest.h>

#include <string>

#include "lesson/lesson_file.h"
#include "lesson/lesson_handout.h"

namespace {

// A step of keys, then an exercise, built as the reader fills them in.
Lesson exercise_lesson() {
  Lesson lesson;
  lesson.title = "Noise & what to keep";
  LessonStep shown;
  shown.title = "Taking it apart";
  shown.paragraphs = {"E decomposes."};
  // The braces fill the script, its line and its column. Column 6 is where the keys start behind
  // the five characters of `keys `; the answer below has column 8, behind `answer `.
  shown.keys = {{"{F1}E", 4, 6}};
  LessonStep exercise;
  exercise.title = "Your turn";
  exercise.paragraphs = {"Bring the error down."};
  LessonGoal goal;
  // Only the goal's written words are filled in and its conditions stay empty, so the box has to
  // quote this text and can't rebuild it from the conditions.
  goal.written = "SIGNAL MSE below 0.01 and kept at most 40";
  goal.line = 9;
  exercise.goal = goal;
  exercise.hint = "Drop the finest level <first>.";
  exercise.answer = {{"TCP1{Enter}E", 11, 8}};
  lesson.steps = {shown, exercise};
  return lesson;
}

// Each search starts one character behind the last hit, so overlapping matches count too: "aa" is
// in "aaa" twice. An empty `part` would match at each position and give the text's length plus
// one.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(LessonHandout, TheExercisePrintsWithoutItsAnswerUnlessAsked) {
  const Lesson lesson = exercise_lesson();
  const std::string plain = handout_html(lesson);
  EXPECT_EQ(count(plain, "<div class=\"exercise\">"), 1u);
  EXPECT_NE(plain.find("reach <samp>SIGNAL MSE below 0.01 and kept at most 40</samp>"), std::string::npos);
  EXPECT_NE(plain.find("<b>Hint:</b> Drop the finest level &lt;first&gt;."), std::string::npos);
  EXPECT_EQ(plain.find("Answer"), std::string::npos);
  // The first step's keys, F1 and E, hold no typed text, so a typed 1 on this page could only come
  // from the answer.
  EXPECT_EQ(plain.find("type <samp>1</samp>"), std::string::npos) << "the answer's keys leaked";
  EXPECT_NE(plain.find("<title>Noise &amp; what to keep</title>"), std::string::npos);

  const std::string answered = handout_html(lesson, {.answers = true, .lesson_site = {}, .views = {}});
  // P opens an entry, so the 1 before Enter is printed as typed text, while T, C and E stand as
  // single keys.
  EXPECT_NE(answered.find("<b>Answer:</b> keys, in the window and on the page: <kbd>T</kbd> <kbd>C</kbd> "
                          "<kbd>P</kbd> type <samp>1</samp> <kbd>Enter</kbd> <kbd>E</kbd>"),
            std::string::npos)
      << answered;
  // A step without a goal has no box, with answers or without.
  EXPECT_EQ(count(answered, "<div class=\"exercise\">"), 1u);
}

TEST(LessonHandout, TheViewsPictureStandsBesideTheScreensWhereAStepShowsIt) {
  // `views` has one flag per step, in step order: false leaves step01 with its screen alone, true
  // adds step02-view.png.
  const std::string page = handout_html(exercise_lesson(), {.answers = false, .lesson_site = {}, .views = {false, true}});
  EXPECT_NE(page.find("src=\"step01.png\""), std::string::npos);
  EXPECT_EQ(page.find("step01-view.png"), std::string::npos);
  EXPECT_NE(page.find("src=\"step02.png\""), std::string::npos);
  EXPECT_NE(page.find("src=\"step02-view.png\""), std::string::npos);
  EXPECT_NE(page.find("The screen and the wavelet view after step 2."), std::string::npos);
  // No site, no codes.
  EXPECT_EQ(page.find("<svg"), std::string::npos);
}

TEST(LessonHandout, EachStepsCodeOpensThatStepOnThePage) {
  const struct {
    const char* site;
    const char* name;
    const char* lesson;
  } cases[] = {
      {"https://example.org/wavedemo/", "denoise", "https://example.org/wavedemo/#lesson=denoise"},
      {"https://example.org/index.html", "week 3+", "https://example.org/index.html#lesson=week%203%2B"},
      // A site that names the lesson itself (a lesson file of that site) is kept.
      {"https://example.org/#lesson=courses/w3.lesson", "w3", "https://example.org/#lesson=courses/w3.lesson"},
  };
  for (const auto& c : cases) EXPECT_EQ(handout_lesson_address(c.site, c.name), c.lesson) << c.site;
  const std::string site = handout_lesson_address("https://example.org/wavedemo/", "denoise");
  // The step index counts from 0 and the address from 1, so index 0 gives `step=1`.
  EXPECT_EQ(handout_step_address(site, 0), "https://example.org/wavedemo/#lesson=denoise&step=1");

  // `site` already ends in `#lesson=denoise`, so a step's address only adds `&step=N`. In the
  // caption that `&` has to be written as `&amp;`.
  const std::string page = handout_html(exercise_lesson(), {.answers = false, .lesson_site = site, .views = {}});
  EXPECT_EQ(count(page, "<figure class=\"qr\"><svg"), 2u);
  EXPECT_NE(page.find("Step 2 on the page: https://example.org/wavedemo/#lesson=denoise&amp;step=2"),
            std::string::npos);
}

}  // namespace
