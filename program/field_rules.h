#pragma once
// The rules of the program's entry fields and of the modes its commands need,
// for everything above the program that types into it as a user would (the lab,
// lessons, links, the page). Each rule has one home: the widths are the panel's
// (display/panel_fields.h), the characters the line editor's, the modes the key
// table's; this is where the layers above read them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"

enum class FieldKind : int8_t { number, file_name };

struct FieldRule {
  char key;               // the command that opens the field, as a capital
  std::string_view name;  // the field's label on the panel, without its colon
  FieldKind kind;
  int16_t width;          // the characters the field holds
  bool writes = false;    // a name field whose command writes the file named
};

std::span<const FieldRule> field_rules();
// The field a key opens (a letter in either case), or null.
const FieldRule* field_opened_by(uint16_t key);
// The widest name the program's name fields take.
int16_t file_name_field_width();

// A character a field takes as typed: printable ASCII; a letter is kept as its capital.
bool field_takes(char c);
char field_keeps(char c);

// Someone else's file (a lesson's, a link's, one a lab command writes for them) may
// use a name only when it fits a name field, is typed with letters, digits, '.', '_'
// and '-', and names a file of the current folder: no '/', not "." or "..". Why
// not, for a message, or nullopt. The user typing in a field keeps every freedom.
std::optional<std::string> foreign_file_name_problem(std::string_view name);

// The keys that bring the program from `app` to where `command` (a letter, or a
// key word) is allowed: the table closed, the top band, the parameter page, then
// the side the command needs, else `side` when given. Appended to `keys`.
void keys_to_allow(const AppState& app, uint16_t command, std::optional<Side> side, std::vector<uint16_t>& keys);
