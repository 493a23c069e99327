#pragma once
// The screen in words, for a student who cannot see it: what the program shows,
// worked out from the texts it drew and where it drew them, as headed sections of
// label/value pairs, lines and tables. The page shows it beside the canvas, the
// window and wavedemo-play write it as text; both forms come from here.
#include <functional>
#include <string>
#include <vector>

#include "frame/screen_texts.h"
#include "state/app_state.h"

// A label and its value, or (pair false) a line of text alone, held in `label`.
struct WordsItem {
  std::string label, value;
  bool pair = true;
};

struct WordsTable {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;
};

struct WordsSection {
  std::string heading;
  std::vector<WordsItem> items;
  WordsTable table;  // no headings and no rows: none
};

struct ScreenWords {
  std::vector<WordsSection> sections;
};

// What the description is made of, besides the state it pairs the graphs with.
struct ScreenSeen {
  std::vector<ShownText> texts;        // the screen's, in screen pixels
  std::function<bool(int x, int y)> lit;  // the screen's pixels now
  int origin_x = 0, origin_y = 0;      // the program's viewport on the screen
  std::string note;                    // beside the screen, empty for none
  std::string strip;                   // the frame's text under the screen
  std::vector<ShownText> view;         // the wavelet view's texts, when it is shown
  bool view_shown = false;
};

ScreenWords describe_screen(const ScreenSeen& seen, const AppState& app);

// One line a heading ("# " before it), a pair ("LABEL VALUE"), a line, and a
// table's headings and each of its rows (cells between " | ").
std::string words_text(const ScreenWords& words);
// The same as JSON for the page: {"sections":[{"heading","items":[{"label",
// "value"} or {"line"}],"table":{"headings","rows"}}],"said"}.
std::string words_json(const ScreenWords& words, const std::string& said);

// What changed from `before` to `after`, briefly, for a listener who heard the
// screen before: the note first, then a new side, page or table position, a field
// as typed, the panel's changed values, else that the bands changed. Empty when
// nothing did.
std::string words_said(const ScreenWords& before, const ScreenWords& after, bool note_is_new);
