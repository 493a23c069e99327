/*
 * Turns the texts on the screen, their places and the program's state into headed sections of
 * words. describe_screen moves the texts into the program's coordinates, sorts them by row and
 * then from the left, and takes one of two paths: a table heading in the top left corner leads to
 * table_section, anything else to sort_bands, whose result feeds the panel, the typed field and
 * the bands. The later steps rely on that sorting, because they build pairs, captions and table
 * rows by appending. The note, the strip and the view follow on either path.
 */
#include "frame/screen_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "display/band.h"
#include "display/line_editor.h"
#include "display/panel_fields.h"
#include "table/coefficient_table.h"

namespace {

// A text in the program's own coordinates, as it was drawn.
struct Placed {
  int left, top, right;
  std::string text;
};

// The fields the line editor types into, where it types.
constexpr PanelField typed_fields[] = {alpha_field,       beta_field,         levels_field,
                                       prune_field,       input_name_field,   output_name_field,
                                       coef_in_name_field, coef_out_name_field};

constexpr const char* table_heading_start = "LVL/ELEMT";
constexpr int table_char_width = 8;  // the table's 8 by 8 font

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool is_label(const std::string& s) { return !s.empty() && s.back() == ':'; }

std::string without_colon(const std::string& s) { return is_label(s) ? s.substr(0, s.size() - 1) : s; }

// Ten significant digits without trailing zeros, so 0.5 reads "0.5"; the longest result, with sign
// and exponent, fits the buffer.
std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

WordsItem pair(std::string label, std::string value) { return {std::move(label), std::move(value), true}; }
WordsItem line(std::string text) { return {std::move(text), {}, false}; }

void by_place(std::vector<Placed>& texts) {
  std::sort(texts.begin(), texts.end(),
            [](const Placed& a, const Placed& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
}

// Single characters a field pitch apart are one text: what was typed into a field.
bool continues_field(const Placed& before, const Placed& next) {
  return before.text.size() == 1 && next.text.size() == 1 && next.left - before.left == field_pitch;
}

// A panel row's texts as the screen pairs them: a label (a text ending in ':')
// with what follows it, up to the next label; a text before any label stands alone.
void pair_row(const std::vector<Placed>& row, std::vector<WordsItem>& items) {
  const Placed* last = nullptr;
  // Starts false for each row, so a row never adds to the pair of the row above, and items.back()
  // is read only after a label has been pushed. With "A:", "1", "." and "5", the characters a
  // field pitch apart, the value grows to "1.5". A text that does not continue it becomes a line
  // and closes the pair until the next label.
  bool open_pair = false;
  for (const Placed& t : row) {
    if (is_label(t.text)) {
      items.push_back(pair(t.text, {}));
      open_pair = true;
    } else if (open_pair && (items.back().value.empty() || (last && continues_field(*last, t)))) {
      items.back().value += t.text;
    } else {
      items.push_back(line(t.text));
      open_pair = false;
    }
    last = &t;
  }
}

struct Sorted {
  const Placed* title = nullptr;
  std::vector<Placed> panel[8];
  struct Box {
    std::string caption, top_scale, bottom_scale;
  } boxes[3][2];
};

// The match is exact: a top that is none of the eight rows gives -1, and sort_bands then leaves
// the text out.
int panel_row_of(const ScreenLayout& layout, int top) {
  for (int r = 0; r < 8; ++r)
    if (layout.panel_row[r] == top) return r;
  return -1;
}

// The title in the result points into `texts`, so that vector must outlive the result and stay
// unchanged while it is used.
Sorted sort_bands(const std::vector<Placed>& texts, const ScreenLayout& layout) {
  Sorted s;
  // At least 1, since the band number is found by dividing by it.
  const int b = std::max<int>(layout.band_height, 1);
  for (const Placed& t : texts) {
    // A top scale stands one pixel row above its band, and the 1 added counts it with the band it
    // belongs to: at a band height of 100, top 99 gives band 1, not 0. The clamp keeps texts
    // further down in the last band.
    const int band = std::clamp((t.top + 1) / b, 0, 2);
    const int y1 = band * b, y2 = y1 + layout.band_extent, low = y2 - layout.text_height;
    const int box = t.left >= right_box_left ? 1 : 0;
    // The bottom scale and the caption share a row, and only the scale's exact left edge tells
    // them apart, so the scale tests must come before the caption's.
    const bool scale_place = t.left == left_box_left || t.left == right_box_left;
    Sorted::Box& place = s.boxes[band][box];
    if (scale_place && t.top == y1 - 1) {
      place.top_scale = trimmed(t.text);
    } else if (scale_place && t.top == low) {
      place.bottom_scale = trimmed(t.text);
    } else if (t.top == low) {
      // The detail's caption is its words and then its number, drawn apart.
      place.caption += (place.caption.empty() ? "" : " ") + t.text;
    } else if (band == 0 && t.left >= panel_left) {
      if (const int row = panel_row_of(layout, t.top); row >= 0) s.panel[row].push_back(t);
    } else if (band == 0 && t.left == title_field.x) {
      s.title = &t;
    }
  }
  return s;
}

// The panel: a help page is lines, all at the panel's left; the parameter page is
// pairs, its left column first, then the coefficients on the right.
WordsSection panel_section(Sorted& s) {
  // One text away from the panel's left edge makes it a parameter page. An empty panel counts as
  // help but yields no items, and describe_screen then leaves the section out.
  bool help = true;
  for (const auto& row : s.panel)
    for (const Placed& t : row) help = help && t.left == panel_left;
  WordsSection section{help ? "Panel: help page" : "Panel: parameter page", {}, {}};
  // Columns outside, rows inside: the left column is read to its end before the right one starts.
  // A help page needs one pass, which takes every text.
  for (int column = 0; column < (help ? 1 : 2); ++column)
    for (auto& row : s.panel) {
      std::vector<Placed> part;
      for (const Placed& t : row)
        if (help || (t.left >= coefficient_label_x) == (column == 1)) part.push_back(t);
      if (help) {
        for (const Placed& t : part) section.items.push_back(line(t.text));
      } else {
        pair_row(part, section.items);
      }
    }
  return section;
}

// The field the line editor types into now: the prompt is shown, and the cursor
// stands under the cell after the characters typed.
std::optional<WordsSection> field_section(const Sorted& s, const ScreenSeen& seen, const ScreenLayout& layout) {
  // Without the exact prompt text in the message row no field is being typed into, and the fields
  // are not looked at.
  const auto& prompt_row = s.panel[message_field.row];
  if (std::none_of(prompt_row.begin(), prompt_row.end(), [](const Placed& t) { return t.text == entry_prompt; }))
    return std::nullopt;
  for (const PanelField& f : typed_fields) {
    const auto& row = s.panel[f.row];
    std::string typed, label;
    // Reads cell by cell from the field's left and stops at the first cell without a single
    // character, so `typed` is the unbroken run from the start.
    for (int i = 0; i < f.width; ++i) {
      const auto at = std::find_if(row.begin(), row.end(), [&](const Placed& t) {
        return t.text.size() == 1 && t.left == f.x + field_pitch * i;
      });
      if (at == row.end()) break;
      typed += at->text;
    }
    // The row runs from left to right, so the last match is the label nearest to the field.
    for (const Placed& t : row)
      if (t.left < f.x && t.text.size() > 1) label = without_colon(t.text);
    const int cursor_x = f.x + field_pitch * static_cast<int>(typed.size());
    const int cursor_y = layout.panel_row[f.row] + layout.text_height;
    bool cursor = !label.empty() && static_cast<int>(typed.size()) <= f.width;
    // Pixels are asked for in screen coordinates, so the origin taken off the texts is added back.
    // Every pixel of the cursor's length must be lit; one dark pixel, or a missing label, passes
    // on to the next field.
    for (int dx = 0; cursor && dx < cursor_length; ++dx)
      cursor = seen.lit(seen.origin_x + cursor_x + dx, seen.origin_y + cursor_y);
    if (!cursor) continue;
    WordsSection section{"Typing", {}, {}};
    section.items.push_back(pair("Field:", label));
    section.items.push_back(pair("Text:", typed));
    section.items.push_back(pair("Cursor:", "after " + std::to_string(typed.size()) + " of " +
                                                std::to_string(f.width) + " characters"));
    return section;
  }
  return std::nullopt;
}

// The entry with the largest magnitude among those the graph draws.
std::string largest_entry(const double* values, int count) {
  // The sign is kept and a tie goes to the first entry: -3, 2, 3 gives "0: -3".
  if (count <= 0) return "none";
  int at = 0;
  for (int i = 1; i < count; ++i)
    if (std::fabs(values[i]) > std::fabs(values[at])) at = i;
  return std::to_string(at) + ": " + number_text(values[at]);
}

void band_sections(const Sorted& s, const AppState& app, std::vector<WordsSection>& sections) {
  const TransformSide& side = current_side(app);
  for (int band = 0; band < 3; ++band) {
    // The bands show consecutive levels from top_level down the screen; past the last level there
    // is nothing to pair a band with.
    const int level = app.top_level + band;
    if (level > app.levels) break;
    WordsSection section{"Band " + std::to_string(band + 1), {}, {}};
    for (int box = 0; box < 2; ++box) {
      const Sorted::Box& b = s.boxes[band][box];
      // A box with neither a caption nor a top scale has no graph on the screen now, whatever the
      // state holds for it.
      if (b.caption.empty() && b.top_scale.empty()) continue;
      // Level 0 is the signal alone and has no detail. Higher levels are stored from index 0,
      // hence level - 1 below.
      if (level == 0 && box == 1) continue;
      const double* values = level == 0 ? side.signal : box == 0 ? side.pyramid.bands[level - 1].approximation
                                                                : side.pyramid.bands[level - 1].detail;
      // Each level halves the entries: a signal of 512 has 512 >> 3 = 64 at level 3. The search
      // must stop there.
      const int count = level == 0 ? app.signal_length : app.signal_length >> level;
      section.items.push_back(pair(b.caption.empty() ? "GRAPH" : b.caption,
                                   "scale " + b.top_scale + " to " + b.bottom_scale + ", largest entry " +
                                       largest_entry(values, count)));
    }
    if (!section.items.empty()) sections.push_back(std::move(section));
  }
}

// The heading's words, split at runs of blanks and at '/', each with where it starts.
std::vector<std::pair<int, std::string>> heading_words(const Placed& t) {
  std::vector<std::pair<int, std::string>> words;
  std::string word;
  int start = 0;
  const std::string& s = t.text;
  // Runs one step past the end so that the last word is stored too. A single blank stays inside a
  // word. "LVL/ELEMT  VALUE" drawn at 0 gives LVL at 0, ELEMT at 4 * 8 = 32 and VALUE at 11 * 8 =
  // 88.
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const bool gap = i == s.size() || s[i] == '/' || (s[i] == ' ' && i + 1 < s.size() && s[i + 1] == ' ');
    if (!gap) {
      if (word.empty() && s[i] == ' ') continue;
      if (word.empty()) start = t.left + table_char_width * static_cast<int>(i);
      word += s[i];
      continue;
    }
    if (!trimmed(word).empty()) words.emplace_back(start, trimmed(word));
    word.clear();
  }
  return words;
}

// Texts need not start exactly on a column's x; at equal distance the earlier column wins.
std::size_t nearest_column(int x) {
  std::size_t best = 0;
  for (std::size_t c = 1; c < std::size(table_column_x); ++c)
    if (std::abs(table_column_x[c] - x) < std::abs(table_column_x[best] - x)) best = c;
  return best;
}

WordsSection table_section(const std::vector<Placed>& texts, const ScreenLayout& layout) {
  constexpr std::size_t columns = std::size(table_column_x);
  // The top of a line of 8 pixel rows that ends on max_y: 192 when max_y is 199.
  const int footer_top = layout.max_y - 7;
  std::vector<std::string> headings(columns);
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> used(columns, false);
  std::vector<std::string> footer;
  int row_top = -1;
  for (const Placed& t : texts) {
    if (t.top == 0) {
      for (const auto& [x, word] : heading_words(t)) {
        std::string& h = headings[nearest_column(x)];
        h += (h.empty() ? "" : " ") + word;
        used[nearest_column(x)] = true;
      }
    } else if (t.top == footer_top) {
      footer.push_back(t.text);
    } else {
      // A new top starts a new row with an empty cell for each column. This needs the texts sorted
      // by top, or one row would be split into several.
      if (t.top != row_top) rows.emplace_back(columns), row_top = t.top;
      const std::size_t c = nearest_column(t.left);
      rows.back()[c] = t.text;
      used[c] = true;
    }
  }
  WordsSection section{"Table", {}, {}};
  // A column with neither a heading nor a cell is dropped here and in the rows below by the same
  // test, which keeps cells under their headings. A column with cells alone keeps an empty
  // heading.
  for (std::size_t c = 0; c < columns; ++c)
    if (used[c]) section.table.headings.push_back(headings[c]);
  for (const auto& row : rows) {
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < columns; ++c)
      if (used[c]) cells.push_back(row[c]);
    section.table.rows.push_back(std::move(cells));
  }
  for (const std::string& f : footer) section.items.push_back(line(f));
  return section;
}

// The view's texts a row at a time, left to right.
WordsSection view_section(const std::vector<ShownText>& view) {
  std::vector<Placed> texts;
  for (const ShownText& t : view) texts.push_back({t.left, t.top, t.left + t.width - 1, t.text});
  by_place(texts);
  WordsSection section{"Wavelet view", {}, {}};
  int top = -1;
  for (const Placed& t : texts) {
    // The test for no items makes the first text start a line whatever its top is, so items.back()
    // always has something to add to.
    if (t.top != top || section.items.empty()) {
      section.items.push_back(line(t.text));
      top = t.top;
    } else {
      section.items.back().label += "  " + t.text;
    }
  }
  return section;
}

std::string side_name(const AppState& app) {
  return app.side == Side::decomposition ? "Decomposition side" : "Reconstruction side";
}

}  // namespace

ScreenWords describe_screen(const ScreenSeen& seen, const AppState& app) {
  const ScreenLayout& layout = app.layout;
  std::vector<Placed> texts;
  for (const ShownText& t : seen.texts) {
    const int left = t.left - seen.origin_x, top = t.top - seen.origin_y;
    texts.push_back({left, top, left + t.width - 1, t.text});
  }
  by_place(texts);
  const bool table = std::any_of(texts.begin(), texts.end(), [](const Placed& t) {
    return t.top == 0 && t.left == 0 && starts_with(t.text, table_heading_start);
  });

  ScreenWords words;
  std::string showing = table ? "TABLE" : "";
  Sorted sorted;
  if (!table) {
    sorted = sort_bands(texts, layout);
    bool panel = false;
    for (const auto& row : sorted.panel) panel = panel || !row.empty();
    // The top band's right box holds the panel until the screen scrolls; after that its caption
    // tells how far. `showing` stays empty while the panel is there and is filled from the panel's
    // heading below.
    const std::string& top_caption = sorted.boxes[0][1].caption;
    showing = panel ? "" : top_caption.empty() ? "SCROLLED" : "SCROLLED TO " + top_caption;
  }
  // On the table path `sorted` was never filled, so the heading is "Screen" there as well.
  WordsSection screen{sorted.title ? sorted.title->text : "Screen", {}, {}};
  screen.items.push_back(pair("Side:", side_name(app)));
  if (!table) {
    WordsSection panel = panel_section(sorted);
    if (showing.empty()) showing = panel.heading == "Panel: help page" ? "HELP PAGE" : "PARAMETER PAGE";
    screen.items.push_back(pair("Showing:", showing));
    words.sections.push_back(std::move(screen));
    if (!panel.items.empty()) words.sections.push_back(std::move(panel));
    if (auto field = field_section(sorted, seen, layout)) words.sections.push_back(std::move(*field));
    band_sections(sorted, app, words.sections);
  } else {
    screen.items.push_back(pair("Showing:", showing));
    words.sections.push_back(std::move(screen));
    words.sections.push_back(table_section(texts, layout));
  }
  if (!seen.note.empty()) words.sections.push_back({"Note", {line(seen.note)}, {}});
  if (!seen.strip.empty()) {
    WordsSection strip{"Strip", {}, {}};
    std::size_t from = 0;
    // Blank lines inside the strip are kept, but a newline at its end adds none: "a\n" gives one
    // line.
    for (std::size_t end; (end = seen.strip.find('\n', from)) != std::string::npos; from = end + 1)
      strip.items.push_back(line(seen.strip.substr(from, end - from)));
    if (from < seen.strip.size()) strip.items.push_back(line(seen.strip.substr(from)));
    words.sections.push_back(std::move(strip));
  }
  if (seen.view_shown && !seen.view.empty()) words.sections.push_back(view_section(seen.view));
  return words;
}
