/*
 * Finds a lesson's expected values among the screen's texts by their pixel positions, since a text
 * does not say which row, column or label it belongs to. unmet_goal puts its conditions to
 * unmet_expect in turn. That looks for words in a row, or fetches one value from the strip, the
 * coefficient table or the panel and compares it as text or number. A returned string is the
 * reason for a failure, and nullopt means met. Rows, cells and neighbours are pointers into
 * `shown`, which must stay unchanged while they are in use.
 */
#include "lesson/lesson_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Two texts stand in one row of the screen when their middles lie within half
// the smaller's height: a graph's label and its level's number do.
bool same_row(const ShownText& a, const ShownText& b) {
  // Both sides are doubled to stay in whole numbers: 2 * top + height is twice the middle. With
  // heights of 8, tops 100 and 103 differ by 6 and share a row; 100 and 104 differ by 8 and do
  // not.
  return std::abs((2 * a.top + a.height) - (2 * b.top + b.height)) < std::min(a.height, b.height);
}

// The screen's rows of text, each from left to right.
std::vector<std::vector<const ShownText*>> rows_of(const std::vector<ShownText>& shown) {
  std::vector<std::vector<const ShownText*>> rows;
  for (const ShownText& t : shown) {
    // A text is compared with the first one put in the row, not with its neighbours, so a row
    // cannot drift downwards through a chain of slightly lower texts.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return same_row(*r.front(), t); });
    if (row != rows.end())
      row->push_back(&t);
    else
      rows.push_back({&t});
  }
  for (auto& row : rows)
    std::sort(row.begin(), row.end(), [](const ShownText* a, const ShownText* b) { return a->left < b->left; });
  return rows;
}

bool words_in_row(const std::vector<std::string>& wanted, const std::vector<const ShownText*>& row) {
  std::vector<std::string> words;
  for (const ShownText* t : row)
    for (std::string& w : words_of(t->text)) words.push_back(std::move(w));
  // The wanted words must follow one another without a gap: "A C" is not found in a row that reads
  // "A B C". Where one text ends and the next begins does not matter.
  return std::search(words.begin(), words.end(), wanted.begin(), wanted.end()) != words.end();
}

// A column of the coefficient table: its heading and where its values start.
struct Column {
  std::string heading;
  int left = 0, right = 0;  // the values' left edges lie in [left, right)
};

// The table's headings stand in one text, three blanks apart, a character 8
// pixels wide: each heading's place in it is its column's.
// The headings' row is the one that names the ELEMT column.
std::vector<Column> table_columns(const std::vector<ShownText>& shown) {
  std::vector<Column> columns;
  const auto elements = std::find_if(shown.begin(), shown.end(), [](const ShownText& t) {
    return t.text.find("ELEMT") != std::string::npos;
  });
  if (elements == shown.end()) return columns;
  for (const ShownText& t : shown) {
    if (!same_row(t, *elements)) continue;
    // The width of a character is taken from the text itself. "ELEMT   VALUE" is 13 characters; at
    // left 16 and 104 pixels wide that makes 8 each, so ELEMT starts at 16 and VALUE, at index 8,
    // at 80.
    const int char_width = t.width / static_cast<int>(t.text.size());
    for (std::size_t at = 0; at < t.text.size();) {
      const std::size_t start = t.text.find_first_not_of(' ', at);
      if (start == std::string::npos) break;
      // Only three blanks end a heading, so one with single blanks inside stays whole.
      std::size_t end = t.text.find("   ", start);
      if (end == std::string::npos) end = t.text.size();
      columns.push_back({t.text.substr(start, end - start), t.left + static_cast<int>(start) * char_width, 0});
      at = end;
    }
  }
  std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.left < b.left; });
  // A column reaches to the next one's start, which is why the sort must come first. The last is
  // open to the right, with a bound beyond any screen's width.
  for (std::size_t k = 0; k < columns.size(); ++k)
    columns[k].right = k + 1 < columns.size() ? columns[k + 1].left : 1 << 20;
  return columns;
}

bool table_open(const std::vector<ShownText>& shown) { return !table_columns(shown).empty(); }

// The value the panel shows beside a label: the nearest text to its right on its row.
const ShownText* beside(const ShownText& label, const std::vector<ShownText>& shown) {
  const ShownText* nearest = nullptr;
  for (const ShownText& t : shown) {
    // Stricter than same_row: the tops must be equal, and the text must start at or after the
    // label's right edge.
    if (t.top != label.top || t.left < label.left + label.width) continue;
    if (!nearest || t.left < nearest->left) nearest = &t;
  }
  return nearest;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The table's cell in row `row` (the number its first column ends with) under
// the heading, or why there is none.
const ShownText* table_cell(const LessonExpect& expect, const std::vector<ShownText>& shown, std::string& why) {
  // A null result comes with its reason in `why`; when a cell is found, `why` is left as it was.
  const std::vector<Column> columns = table_columns(shown);
  if (columns.empty()) {
    why = "'row' reads the coefficient table, and it is not open (V opens it)";
    return nullptr;
  }
  const auto column = std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.heading == expect.label; });
  if (column == columns.end()) {
    why = "the table has no column " + quoted(expect.label);
    return nullptr;
  }
  // The columns are sorted, so the front one is the leftmost, whose values number the rows.
  const Column& first = columns.front();
  for (const auto& row : rows_of(shown)) {
    const ShownText* number = nullptr;
    for (const ShownText* t : row)
      if (t->left >= first.left && t->left < first.right) number = t;
    // Compared as text after trimming: row 7 matches " 7" but not "07". The headings' own row
    // drops out here too, as its text is no number.
    if (!number || trimmed(number->text) != std::to_string(*expect.row)) continue;
    for (const ShownText* t : row)
      if (t->left >= column->left && t->left < column->right) return t;
    why = "the table shows nothing in row " + std::to_string(*expect.row) + " under " + quoted(expect.label);
    return nullptr;
  }
  why = "the table shows no row " + std::to_string(*expect.row) + " (PgDn and PgUp page through it)";
  return nullptr;
}

// The lab's "KEPT n OF m" on the strip.
std::optional<double> kept_on_strip(std::string_view strip) {
  const std::size_t at = strip.find("KEPT ");
  if (at == std::string_view::npos) return std::nullopt;
  return std::strtod(std::string(strip.substr(at + 5)).c_str(), nullptr);
}

std::optional<double> shown_number(const std::string& text) {
  const std::string number = trimmed(text);
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // The whole text must be a number: "12 OF 64" stops at the blank and is refused. The empty text
  // needs its own test, since there the end is reached at once.
  if (number.empty() || *end != '\0') return std::nullopt;
  return value;
}

bool compares(LessonExpect::Compare compare, double shown, double bound) {
  switch (compare) {
    case LessonExpect::Compare::below: return shown < bound;
    case LessonExpect::Compare::above: return shown > bound;
    case LessonExpect::Compare::at_most: return shown <= bound;
    case LessonExpect::Compare::at_least: return shown >= bound;
    // Equality is not decided here, because it also allows for the text and the tolerance;
    // unmet_expect handles it.
    case LessonExpect::Compare::equal: break;
  }
  return false;
}

}  // namespace

std::optional<std::string> unmet_expect(const LessonExpect& expect, const std::vector<ShownText>& shown,
                                        std::string_view strip) {
  if (expect.kind == LessonExpect::Kind::text) {
    const std::vector<std::string> wanted = words_of(expect.value);
    for (const auto& row : rows_of(shown))
      if (words_in_row(wanted, row)) return std::nullopt;
    return "the screen shows no " + quoted(expect.value) + " in one row";
  }
  const std::string name = expect.row ? expect.label + " row " + std::to_string(*expect.row) : expect.label;
  // What follows the name in the line as written serves as the expected part of the messages. The
  // start is held to the text's length, and nothing after the name leaves it empty.
  const std::size_t name_ends = expect.written.find_first_not_of(' ', std::min(expect.written.size(), name.size()));
  const std::string wanted = name_ends == std::string::npos ? std::string() : expect.written.substr(name_ends);
  std::string value;
  if (expect.label == "kept" && !expect.row) {
    const std::optional<double> kept = kept_on_strip(strip);
    if (!kept) return std::string("the strip shows no \"KEPT n OF m\": a threshold command (lab) shows it");
    std::ostringstream out;
    out << *kept;
    value = out.str();
  } else if (expect.row) {
    std::string why;
    const ShownText* cell = table_cell(expect, shown, why);
    if (!cell) return why;
    value = trimmed(cell->text);
  } else {
    const std::string label = expect.label + ":";
    // The label must be the whole text with its colon, and the first such text counts.
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const ShownText& t) { return t.text == label; });
    if (found == shown.end())
      return "the screen shows no " + quoted(label) +
             (table_open(shown) ? ": the coefficient table covers the panel (Esc closes it)" : "");
    const ShownText* beside_label = beside(*found, shown);
    if (!beside_label) return name + " shows no value, expected " + wanted;
    value = beside_label->text;
  }
  const std::optional<double> number = shown_number(value);
  if (expect.compare != LessonExpect::Compare::equal) {
    // Any comparison but equality needs `expect.number` to be set, as it is read unchecked. A
    // shown value that is no number fails.
    if (number && compares(expect.compare, *number, *expect.number)) return std::nullopt;
    return name + " shows " + value + ", expected " + wanted;
  }
  // The same text is enough, which also serves values that are words. Otherwise both must be
  // numbers within the tolerance: 2.54 meets 2.5 with a tolerance of 0.05, and 2.56 does not.
  if (value == expect.value) return std::nullopt;
  if (expect.number && number && std::fabs(*number - *expect.number) <= expect.tolerance) return std::nullopt;
  return name + " shows " + value + ", expected " + wanted;
}

std::optional<std::string> unmet_goal(const LessonGoal& goal, const std::vector<ShownText>& shown,
                                      std::string_view strip) {
  // Stops at the first failure, so the order of the conditions decides which reason the student
  // sees. A goal without conditions is met.
  for (const LessonExpect& condition : goal.conditions)
    if (auto why = unmet_expect(condition, shown, strip)) return why;
  return std::nullopt;
}
