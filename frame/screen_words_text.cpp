// The screen's words as text and as JSON, and what changed between two of them.
#include <algorithm>

#include "frame/json_text.h"
#include "frame/screen_words.h"

namespace {

// Used by words_text alone; the JSON form keeps cells apart as list elements instead.
constexpr const char* cell_gap = " | ";

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += between;
    out += parts[i];
  }
  return out;
}

// A pair with no value gives its label alone, with no trailing blank, so in this form it reads the
// same as a plain line. words_json keeps the two apart.
std::string item_text(const WordsItem& item) {
  if (!item.pair || item.value.empty()) return item.label;
  return item.label + " " + item.value;
}

std::string json_list(const std::vector<std::string>& parts) {
  std::string out = "[";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ',';
    out += json_string(parts[i]);
  }
  return out + "]";
}

// The first section with exactly this heading, or null. The pointer leads into `words`, so it
// holds only while that object lives and its sections stay unchanged.
const WordsSection* section_named(const ScreenWords& words, const std::string& heading) {
  for (const WordsSection& s : words.sections)
    if (s.heading == heading) return &s;
  return nullptr;
}

// rfind with position 0 can match only at the start, so this is a prefix test: whatever follows
// "Panel:" in the heading is ignored.
const WordsSection* panel_of(const ScreenWords& words) {
  for (const WordsSection& s : words.sections)
    if (s.heading.rfind("Panel:", 0) == 0) return &s;
  return nullptr;
}

// Empty for a null section, a missing label and a value that is itself empty, so callers can pass
// on a failed lookup unchecked but cannot tell the three apart. The first pair with the label
// wins.
std::string value_of(const WordsSection* section, const std::string& label) {
  if (!section) return {};
  for (const WordsItem& item : section->items)
    if (item.pair && item.label == label) return item.value;
  return {};
}

std::string without_colon(std::string s) {
  if (!s.empty() && s.back() == ':') s.pop_back();
  return s;
}

// "Table, level 2, rows 0 to 57": the rows shown, by the level each belongs to
// (the signal's samples have none); the element column counts them.
std::string table_said(const WordsSection& table) {
  const auto& h = table.table.headings;
  // A heading that is missing gives h.size(), an index past the headings. The bounds checks on
  // each row then turn it into an empty cell.
  const auto column = [&](const char* name) {
    return static_cast<std::size_t>(std::find(h.begin(), h.end(), name) - h.begin());
  };
  const std::size_t level = column("LVL"), element = column("ELEMT");
  std::string said = "Table";
  // "-" differs from the empty level of samples, so a first sample row opens a group too. Starting
  // from an empty string would leave `first` unset and the samples unsaid.
  std::string group = "-", first, last;
  // Ends the run of rows with one level. Levels 1, 1, 2 with elements 0, 1, 0 give ", level 1,
  // rows 0 to 1" and then ", level 2, rows 0 to 0". The call before the first group finds `first`
  // empty and adds nothing.
  auto close = [&] {
    if (first.empty()) return;
    said += (group.empty() ? ", samples " : ", level " + group + ", rows ") + first + " to " + last;
  };
  for (const auto& row : table.table.rows) {
    const std::string g = level < row.size() ? row[level] : "";
    const std::string e = element < row.size() ? row[element] : "";
    if (g != group) {
      close();
      group = g;
      first = e;
    }
    last = e;
  }
  // The loop closes a group only when the next one starts, so the last is closed here.
  close();
  return said;
}

std::string field_said(const WordsSection& field) {
  const std::string name = value_of(&field, "Field:"), text = value_of(&field, "Text:");
  return name + ": " + (text.empty() ? "empty" : text);
}

// The panel's values that changed under the same labels, as "LABEL VALUE".
std::vector<std::string> changed_values(const WordsSection* before, const WordsSection* after) {
  std::vector<std::string> said;
  if (!after) return said;
  // Goes by the new panel's order. A label the old panel lacks is left out, so with no old panel
  // nothing is said; if the old panel repeats a label, its last value is the one compared.
  for (const WordsItem& item : after->items) {
    if (!item.pair) continue;
    bool found = false, same = false;
    if (before)
      for (const WordsItem& old : before->items)
        if (old.pair && old.label == item.label) found = true, same = old.value == item.value;
    if (found && !same) said.push_back(without_colon(item.label) + " " + item.value);
  }
  return said;
}

bool bands_differ(const ScreenWords& before, const ScreenWords& after) {
  // Joins the items of the band sections into one string to compare. The newline after each item
  // keeps a shift of text from one item to the next from looking equal.
  auto bands = [](const ScreenWords& w) {
    std::string all;
    for (const WordsSection& s : w.sections)
      if (s.heading.rfind("Band ", 0) == 0)
        for (const WordsItem& item : s.items) all += item_text(item) + "\n";
    return all;
  };
  return bands(before) != bands(after);
}

// What the screen shows, and for a help page its first line, which tells the two apart.
std::string page_said(const ScreenWords& words) {
  if (words.sections.empty()) return {};
  std::string page = value_of(&words.sections.front(), "Showing:");
  // The help page's first item is added so that moving from one help page to another changes the
  // result, which words_said compares.
  if (const WordsSection* panel = panel_of(words); panel && page == "HELP PAGE" && !panel->items.empty())
    page += ": " + panel->items.front().label;
  return page;
}

}  // namespace

std::string words_text(const ScreenWords& words) {
  std::string out;
  for (const WordsSection& s : words.sections) {
    out += "# " + s.heading + "\n";
    for (const WordsItem& item : s.items) out += item_text(item) + "\n";
    // A section without a table has no headings, and this check spares it an empty line.
    if (!s.table.headings.empty()) out += joined(s.table.headings, cell_gap) + "\n";
    for (const auto& row : s.table.rows) out += joined(row, cell_gap) + "\n";
  }
  return out;
}

std::string words_json(const ScreenWords& words, const std::string& said) {
  std::string out = "{\"sections\":[";
  for (std::size_t i = 0; i < words.sections.size(); ++i) {
    const WordsSection& s = words.sections[i];
    if (i) out += ',';
    out += "{\"heading\":" + json_string(s.heading) + ",\"items\":[";
    for (std::size_t k = 0; k < s.items.size(); ++k) {
      const WordsItem& item = s.items[k];
      out += k ? "," : "";
      // A pair becomes an object with "label" and "value", even when the value is empty; any other
      // item has the single key "line".
      out += item.pair ? "{\"label\":" + json_string(item.label) + ",\"value\":" + json_string(item.value) + "}"
                       : "{\"line\":" + json_string(item.label) + "}";
    }
    out += "],\"table\":{\"headings\":" + json_list(s.table.headings) + ",\"rows\":[";
    for (std::size_t r = 0; r < s.table.rows.size(); ++r) {
      if (r) out += ',';
      out += json_list(s.table.rows[r]);
    }
    out += "]}}";
  }
  return out + "],\"said\":" + json_string(said) + "}";
}

// Builds what to say in order: a new note, a changed side, then one kind of change from the chain
// below. Parts are joined by ". ", as in "Saved. Table, level 2, rows 0 to 57"; with nothing to
// say the result is empty.
std::string words_said(const ScreenWords& before, const ScreenWords& after, bool note_is_new) {
  std::vector<std::string> said;
  if (const WordsSection* note = section_named(after, "Note"); note && note_is_new && !note->items.empty())
    said.push_back(note->items.front().label);
  const WordsSection* screen_before = before.sections.empty() ? nullptr : &before.sections.front();
  const WordsSection* screen_after = after.sections.empty() ? nullptr : &after.sections.front();
  const std::string side = value_of(screen_after, "Side:");
  const WordsSection* table = section_named(after, "Table");
  const WordsSection* field = section_named(after, "Typing");
  const WordsSection* old_field = section_named(before, "Typing");
  // A new side says enough, but at the start what the screen shows follows it.
  if (side != value_of(screen_before, "Side:")) {
    said.push_back(side);
    // Without an earlier screen the function goes on, so the side is followed by the page, table
    // or field.
    if (screen_before) return joined(said, ". ");
  }
  // Only the first branch that applies speaks. A table on the screen takes the turn even when its
  // rows are unchanged, and then page, field and panel changes stay unsaid.
  if (table) {
    const WordsSection* old_table = section_named(before, "Table");
    if (!old_table || old_table->table.rows != table->table.rows) said.push_back(table_said(*table));
  } else if (page_said(before) != page_said(after)) {
    said.push_back(page_said(after));
  } else if (field && (!old_field || value_of(old_field, "Field:") != value_of(field, "Field:"))) {
    said.push_back("Typing " + value_of(field, "Field:"));
  } else if (field) {
    // old_field cannot be null here, since the branch before takes every field that had no
    // predecessor.
    if (value_of(old_field, "Text:") != value_of(field, "Text:")) said.push_back(field_said(*field));
  } else {
    const std::vector<std::string> values = changed_values(panel_of(before), panel_of(after));
    said.insert(said.end(), values.begin(), values.end());
    // The bands are mentioned only when no panel value explains the change.
    if (values.empty() && bands_differ(before, after)) said.push_back("The bands changed");
  }
  return joined(said, ". ");
}
