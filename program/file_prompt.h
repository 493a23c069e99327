#pragma once
// What the four file commands share: the typed name, the whole-file read and the
// safe write behind it, and the one way each failure is shown.
#include <cstdint>
#include <string>
#include <string_view>

#include "display/panel_fields.h"
#include "files/file_status.h"
#include "files/format_problem.h"
#include "state/screen_layout.h"

struct TypedName {
  char text[file_name_width + 1] = {};
};

enum class FileUse { read, write };

// The name typed into the panel field; false after Esc or an empty entry, which
// the note says changed nothing.
bool take_file_name(const ScreenLayout& layout, const PanelField& field, FileUse use, TypedName& typed);
// The text of the typed file; false, after the failure was shown, when it cannot
// be opened or read.
bool read_named_file(const ScreenLayout& layout, const TypedName& typed, std::string& text);
// Stores `text` under the typed name and then the name into `name`; a failure is
// shown and `name` keeps the old one.
void write_named_file(const ScreenLayout& layout, const TypedName& typed, std::string_view text, char* name);
// The failure's message in the panel's bottom row, a beep and a pause of a second,
// with the note that says why.
void report_file_problem(const ScreenLayout& layout, FileStatus status, const std::string& why);
// The note that says why a file was refused; `values` names what the file counts
// ("SAMPLES", "VALUES").
std::string format_problem_text(const FormatProblem& problem, const char* values);
// A file whose text is no valid file: that note, then the message.
void report_format_problem(const ScreenLayout& layout, const FormatProblem& problem, const char* values);
// Values that no reader would take back: the file is not written.
void report_unwritable(const ScreenLayout& layout, const TypedName& typed);
void store_name(char* name, const TypedName& typed);
