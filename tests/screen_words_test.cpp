// The screen in words, worked out from what the program draws on each adapter:
// the panel's pairs, the help page, the bands, the field as typed, the table, the
// note, the view's figures apart from the screen's, and what each command says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files_test_dir.h"
#include "frame/screen_texts.h"
#include "frame/screen_words_record.h"
#include "frontends/view_hook.h"
#include "platform/adapter_names.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/key_script.h"
#include "platform/keys.h"
#include "program/program.h"

namespace {

const int16_t adapters[] = {adapter_cga, adapter_ega_mono, adapter_hercules, adapter_vga};

struct Heard {
  std::vector<std::string> words, said;
  std::size_t at_end = 0;  // the words when the script had run
  const std::string& last() const { return words.at(at_end - 1); }
  bool any_said(const std::string& what) const { return std::find(said.begin(), said.end(), what) != said.end(); }
};

bool has_line(const std::string& words, const std::string& line) {
  return ("\n" + words).find("\n" + line + "\n") != std::string::npos;
}

// Runs the script on a fresh program, taking the words each time they may have
// changed, then ends it with Esc.
Heard run(int16_t adapter, const char* script, bool view = false) {
  headless_install(adapter);
  Heard heard;
  WordsRecord words;
  screen_words_start(
      words,
      [&heard, &words] {
        const WordsTaken taken = screen_words_take(words);
        heard.words.push_back(words_text(taken.words));
        heard.said.push_back(taken.said);
      },
      [view] { return view; });
  bool typed = false;
  headless_on_queue_empty([&] {
    if (typed) {
      if (heard.at_end == 0) heard.at_end = heard.words.size();
      return headless_queue_key(key_esc);
    }
    typed = true;
    for (const ScriptStep& s : parse_key_script(script).steps) headless_queue_key(s.key);
  });
  std::function<void(const AppState&)> inner;
  if (view) inner = wavelet_view_between_commands();
  EXPECT_EQ(program_main(screen_words_watch(words, inner)), 0);
  headless_on_queue_empty(nullptr);
  return heard;
}

std::string named(int16_t adapter) { return std::string(adapter_name(adapter)); }

}  // namespace

TEST(ScreenWords, TheTypicalRunOnEveryAdapter) {
  for (const int16_t adapter : adapters) {
    SCOPED_TRACE(named(adapter));
    const Heard h = run(adapter, "{F1}ETCE");
    ASSERT_FALSE(h.words.empty());
    EXPECT_TRUE(has_line(h.words.front(), "Showing: HELP PAGE")) << h.words.front();
    EXPECT_TRUE(has_line(h.words.front(), "(T)OGGLE DECOMP/RECON  (E)XECUTE")) << h.words.front();
    EXPECT_EQ(h.said.front(), "Decomposition side. HELP PAGE: SIGNAL I/O - (I)NPUT READ  (O)UTPUT WRITE");
    const std::string& end = h.last();
    for (const char* line : {"# WAVELET TRANSFORM DEMO", "Side: Reconstruction side", "Showing: PARAMETER PAGE",
                             "RECONSTRUCTION", "SIG. OUT:", "LENGTH: 312", "ALPHA: 0", "LEVELS: 3",
                             "SIGNAL MSE: 9.095940724e-33", "c: 1", "# Band 3",
                             "OUTPUT scale 1.0000e+00 to -1.0000e+00, largest entry 25: 1",
                             "DETAIL LEVEL 2 scale 3.1395e-02 to -3.1395e-02, largest entry 25: 0.03139525976"})
      EXPECT_TRUE(has_line(end, line)) << line << " in\n" << end;
    for (const char* said : {"PARAMETER PAGE", "SIGNAL MSE 1", "Reconstruction side", "The bands changed",
                             "SIGNAL MSE 9.095940724e-33"})
      EXPECT_TRUE(h.any_said(said)) << said;
  }
}

// Each field the line editor opens, found by its cursor: the name fields of one
// side stand on two rows, both empty at the start.
TEST(ScreenWords, AFieldAsTypedWithItsCursor) {
  const struct {
    const char* script;
    const char* field;
    const char* text;
    int width;
  } cases[] = {
      {"{F1}A1.3", "ALPHA", "1.3", 15},
      {"{F1}B-0.5{Backspace}", "BETA", "-0.", 15},
      {"{F1}L", "LEVELS", "", 1},
      {"{F1}TP", "ZERO DETAIL IN TOP   LEVELS", "", 1},
      {"{F1}Istep.txt", "SIG. IN", "STEP.TXT", 14},
      {"{F1}W", "COF. OUT", "", 14},
      {"{F1}TO", "SIG. OUT", "", 14},
      {"{F1}TRx", "COF. IN", "X", 14},
  };
  for (const int16_t adapter : adapters)
    for (const auto& c : cases) {
      SCOPED_TRACE(named(adapter) + ", " + c.script);
      TestDirectory dir;
      const Heard h = run(adapter, c.script);
      const std::string* typing = &h.last();
      ASSERT_TRUE(has_line(*typing, "# Typing")) << *typing;
      EXPECT_TRUE(has_line(*typing, std::string("Field: ") + c.field)) << *typing;
      EXPECT_TRUE(has_line(*typing, (std::string("Text:") + (*c.text ? " " : "") + c.text))) << *typing;
      EXPECT_TRUE(has_line(*typing, "Cursor: after " + std::to_string(std::string(c.text).size()) + " of " +
                                        std::to_string(c.width) + " characters"))
          << *typing;
      EXPECT_TRUE(has_line(*typing, "PRESS ESC TO CANCEL ENTRY")) << *typing;
      EXPECT_TRUE(h.any_said(std::string("Typing ") + c.field));
      EXPECT_FALSE(has_line(h.words.back(), "# Typing")) << "Esc closed the field";
    }
  const Heard h = run(adapter_vga, "{F1}A1.3");
  for (const char* said : {"ALPHA: 1", "ALPHA: 1.", "ALPHA: 1.3"}) EXPECT_TRUE(h.any_said(said)) << said;
}

TEST(ScreenWords, TheTableWithItsHeadingsAndRows) {
  for (const int16_t adapter : adapters) {
    SCOPED_TRACE(named(adapter));
    Heard h = run(adapter, "{F1}ETCEV");
    EXPECT_TRUE(has_line(h.last(), "Showing: TABLE")) << h.last();
    EXPECT_TRUE(has_line(h.last(), "LVL | ELEMT | INPUT | OUTPUT")) << h.last();
    EXPECT_TRUE(has_line(h.last(), " | 1 | 0.06279051953 | 0.06279051953")) << h.last();
    EXPECT_TRUE(has_line(h.last(), "Esc - EXIT   PGUP/PGDN - PAGE UP/DOWN")) << h.last();
    EXPECT_FALSE(has_line(h.last(), "# Panel: parameter page"));
    // Opened at the finest level, from a scrolled view.
    h = run(adapter, "{F1}E{PgDn}V");
    EXPECT_TRUE(has_line(h.last(), "LVL | ELEMT | DECOMP. APPROX. | DECOMP. DETAIL | RECON. APPROX. | RECON. DETAIL"))
        << h.last();
    EXPECT_TRUE(has_line(h.last(), "2 | 22 | 0.3969519221 | 0.02882736944 | 0 | 0")) << h.last();
    const int rows = adapter == adapter_cga ? 23 : adapter == adapter_vga ? 58 : 41;
    EXPECT_EQ(h.said.at(h.at_end - 1), "Table, level 2, rows 0 to " + std::to_string(rows - 1));
  }
  // A page that begins among the samples runs on into the finest level.
  const Heard h = run(adapter_vga, "{F1}EV{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}");
  EXPECT_EQ(h.said.at(h.at_end - 1), "Table, samples 285 to 311, level 2, rows 0 to 30");
}

TEST(ScreenWords, ScrolledBandsAndTheirScales) {
  for (const int16_t adapter : adapters) {
    SCOPED_TRACE(named(adapter));
    const Heard h = run(adapter, "{F1}E{PgDn}{PgDn}");
    const std::string& end = h.last();
    EXPECT_TRUE(has_line(end, "Showing: SCROLLED TO DETAIL LEVEL 1")) << end;
    EXPECT_TRUE(has_line(end, "# Screen")) << "the title scrolled away:\n" << end;
    EXPECT_TRUE(has_line(end, "APPROXIMATION LEVEL 0 scale 9.8918e-01 to -9.8918e-01, largest entry 16: 0.9891800653"))
        << end;
    EXPECT_FALSE(has_line(end, "# Band 3")) << "only levels 2 and 3 are left";
    EXPECT_TRUE(h.any_said("SCROLLED TO DETAIL LEVEL 2"));
  }
}

TEST(ScreenWords, TheSecondHelpPageIsSaid) {
  const Heard h = run(adapter_vga, "M");
  EXPECT_EQ(h.said.at(h.at_end - 1), "HELP PAGE: WAVELET COEFFICIENTS - SET: (A)LPHA  (B)ETA");
  EXPECT_TRUE(has_line(h.last(), "a - f: WAVELET COEFFICIENTS")) << h.last();
}

// A refused key's note is said once and stands in the words until the next key.
TEST(ScreenWords, TheNoteUntilTheNextKey) {
  const Heard h = run(adapter_vga, "E{F1}");
  ASSERT_GE(h.words.size(), 3u);
  EXPECT_EQ(h.said[1], "E WORKS ON THE PARAMETER PAGE: PRESS F1");
  EXPECT_TRUE(has_line(h.words[1], "# Note")) << h.words[1];
  EXPECT_FALSE(has_line(h.words[2], "# Note")) << h.words[2];
  const Heard twice = run(adapter_vga, "{F1}A9{Enter}A9{Enter}");
  // The same refusal twice is said twice; the field's text gives way to the angle kept.
  EXPECT_EQ(std::count(twice.said.begin(), twice.said.end(), "ALPHA MUST LIE IN -3.14159 .. 3.14159. ALPHA 0"), 2);
}

// The view draws its texts with the same routine into a target of its own: they
// are the view's words, never the screen's, and a second watch on the screen
// (a lesson's checks) sees the screen's texts as the words do.
TEST(ScreenWords, TheViewsFiguresApartFromTheScreens) {
  static ScreenTexts lesson;
  for (const bool view : {false, true}) {
    SCOPED_TRACE(view ? "view shown" : "no view");
    headless_install(adapter_vga);
    lesson = ScreenTexts{};
    machine_watch_texts(lesson.watch());
    Heard heard;
    std::vector<std::string> lesson_saw;
    WordsRecord words;
    screen_words_start(
        words,
        [&] {
          heard.words.push_back(words_text(screen_words_take(words).words));
          lesson_saw.clear();
          for (const ShownText& t : lesson.shown()) lesson_saw.push_back(t.text);
        },
        [view] { return view; });
    bool typed = false;
    headless_on_queue_empty([&] {
      if (typed) return headless_queue_key(key_esc);
      typed = true;
      for (const ScriptStep& s : parse_key_script("{F1}ETCE").steps) headless_queue_key(s.key);
    });
    EXPECT_EQ(program_main(screen_words_watch(words, wavelet_view_between_commands())), 0);
    headless_on_queue_empty(nullptr);
    const std::string& end = heard.words.at(heard.words.size() - 1);
    EXPECT_EQ(has_line(end, "# Wavelet view"), view) << end;
    EXPECT_EQ(end.find("DISTANCE FROM PERFECT RECONSTRUCTION 0") != std::string::npos, view) << end;
    EXPECT_EQ(end.find("2 TAPS  1 MOMENT") != std::string::npos, view) << end;
    EXPECT_TRUE(has_line(end, "SIGNAL MSE: 9.095940724e-33")) << end;
    EXPECT_NE(std::find(lesson_saw.begin(), lesson_saw.end(), "9.095940724e-33"), lesson_saw.end());
    for (const std::string& t : lesson_saw) EXPECT_EQ(t.find("DISTANCE"), std::string::npos) << t;
  }
}

TEST(ScreenWords, JsonForThePage) {
  ScreenWords words;
  words.sections.push_back({"A \"B\"", {{"L:", "V\\", true}, {"LINE", {}, false}}, {{"H1", ""}, {{"1", "2"}}}});
  EXPECT_EQ(words_json(words, "said\n"),
            "{\"sections\":[{\"heading\":\"A \\\"B\\\"\",\"items\":[{\"label\":\"L:\",\"value\":\"V\\\\\"},"
            "{\"line\":\"LINE\"}],\"table\":{\"headings\":[\"H1\",\"\"],\"rows\":[[\"1\",\"2\"]]}}],"
            "\"said\":\"said\\u000a\"}");
  EXPECT_EQ(words_text(words), "# A \"B\"\nL: V\\\nLINE\nH1 | \n1 | 2\n");
}
