/*
 * Answers questions about typing into the program: which field a key opens, which characters and
 * foreign names fit, and which keys must come before a command. The field questions read the
 * constant table here. The mode question goes through row_for to the command's row in the key
 * table, compares that row with the given state and appends the keys for whatever differs. Nothing
 * here changes the state or presses a key.
 */
#include "program/field_rules.h"

#include <cctype>

#include "display/panel_fields.h"
#include "platform/keys.h"
#include "program/key_table.h"

namespace {

constexpr FieldRule rules[] = {
    {'A', "ALPHA", FieldKind::number, alpha_field.width},
    {'B', "BETA", FieldKind::number, beta_field.width},
    {'L', "LEVELS", FieldKind::number, levels_field.width},
    {'P', "TOP", FieldKind::number, prune_field.width},
    {'I', "SIG. IN", FieldKind::file_name, input_name_field.width},
    {'O', "SIG. OUT", FieldKind::file_name, output_name_field.width, true},
    {'R', "COF. IN", FieldKind::file_name, coef_in_name_field.width},
    {'W', "COF. OUT", FieldKind::file_name, coef_out_name_field.width, true},
};

bool name_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
}

// The key table's row for the command in the mode it is typed from: the rows
// that need the table closed first, since that is where every field is typed.
const KeyRow* row_for(uint16_t command) {
  const auto character = static_cast<uint8_t>(command & 0xFF);
  const auto scan_code = static_cast<uint8_t>(command >> 8);
  const KeyRow* found = nullptr;
  for (const KeyRow& row : key_table()) {
    // A key word with a low byte goes by character, in either case: 0x61 ('a') finds the row of
    // 'A'. With a low byte of 0 the high byte decides, and only among rows whose character is 0.
    const bool same = character != 0 ? row.character == std::toupper(character)
                                     : row.character == 0 && row.scan_code == scan_code;
    if (!same) continue;
    if (row.table != Table::open) return &row;
    // Kept only as a fallback: a later row for the same key that does not need the table open
    // still wins.
    if (!found) found = &row;
  }
  return found;
}

}  // namespace

std::span<const FieldRule> field_rules() { return rules; }

const FieldRule* field_opened_by(uint16_t key) {
  if ((key & 0xFF) == 0) return nullptr;
  const int c = std::toupper(key & 0xFF);
  for (const FieldRule& rule : rules)
    if (rule.key == c) return &rule;
  return nullptr;
}

int16_t file_name_field_width() { return file_name_width; }

bool field_takes(char c) { return c >= 32 && c <= 126; }

char field_keeps(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::optional<std::string> foreign_file_name_problem(std::string_view name) {
  if (name.empty()) return "a file name is needed";
  // Both names would pass the character check below, since '.' is allowed there.
  if (name == "." || name == "..") return std::string("a file name may not be . or ..: they name folders");
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return "a file name may not hold a path: the file stays in this folder";
  if (name.size() > static_cast<std::size_t>(file_name_width))
    return "a file name holds at most " + std::to_string(file_name_width) + " characters";
  for (char c : name)
    if (!name_character(c)) return "a file name is letters, digits, '.', '_' and '-'";
  return std::nullopt;
}

void keys_to_allow(const AppState& app, uint16_t command, std::optional<Side> side, std::vector<uint16_t>& keys) {
  const KeyRow* row = row_for(command);
  if (!row) return;
  if (row->table == Table::closed && app.table_active) keys.push_back(key_esc);
  // F1 itself wants the top band, so a help page shown while scrolled needs both.
  const bool to_parameters = row->help == Help::parameters && app.help_page != 0;
  // One PgUp for each level scrolled, queued before F1. With top_level 2, help_page 1, the table
  // open and a row wanting it closed and the parameter page, the keys are Esc, PgUp, PgUp, F1.
  if (row->top == Top::zero || to_parameters)
    for (int16_t k = 0; k < app.top_level; ++k) keys.push_back(key_pgup);
  if (to_parameters) keys.push_back(key_f1);
  // The row's own side overrides the caller's; with neither, no T is added.
  const std::optional<Side> needed = row->side == OnSide::decomposition    ? Side::decomposition
                                     : row->side == OnSide::reconstruction ? Side::reconstruction
                                                                           : side;
  if (needed && app.side != *needed) keys.push_back(*key_for_char('T'));
}
