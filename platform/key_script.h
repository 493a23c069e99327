#pragma once
// Key scripts: every character is the key that types it, line ends are ignored,
// and braces name the other keys ({F1}, {Ctrl+X}, {{} for a brace) or ask for a
// screen shot ({shot NAME}) or run a lab command ({lab COMMAND}), which the front
// end reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
  enum class Kind { key, shot, lab };
  Kind kind = Kind::key;
  uint16_t key = 0;
  std::string shot;  // a shot: save the screen under this name
  std::string lab;   // a lab command, as written (it may be empty: the lab says why)
  int line = 0, column = 0;  // where the step stands in the script, from 1
  int lab_column = 0;        // a lab command: the column its text starts at
};

struct ScriptError {
  int line = 0, column = 0;  // from 1, of the character that is wrong
  std::string message;
};

// Reads a script one step at a time, so that a long one is never held as steps.
// The text must outlive the reader.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::string_view text) : text_(text) {}
  // False at the end of the script, or at an error, which is then set.
  bool next(ScriptStep& step);
  const std::optional<ScriptError>& error() const { return error_; }
  // Nothing of the text is left to read.
  bool at_end() const { return at_ >= text_.size(); }

 private:
  bool fail(int column, std::string message);
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1, column_ = 1;
  std::optional<ScriptError> error_;
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::optional<ScriptError> error;  // set: the script must not run
};

KeyScript parse_key_script(std::string_view text);
