/*
 * Turns the text of a key script into steps: plain characters and tabs become keys, and braces
 * hold a key name, a shot or a lab command. The reader hands out one step a call and tracks line
 * and column for its messages. parse_key_script runs it to the end and collects the steps.
 */
#include "platform/key_script.h"

#include "platform/keys.h"

namespace {

constexpr std::string_view shot_prefix = "shot ";
constexpr std::string_view lab_prefix = "lab ";

// A shot name becomes a file name in the shots folder, so it may not leave it.
bool valid_shot_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

}  // namespace

bool KeyScriptReader::fail(int column, std::string message) {
  // Moving to the end of the text makes every later call of next return false, so the first error
  // is the one kept.
  error_ = ScriptError{line_, column, std::move(message)};
  at_ = text_.size();
  return false;
}

bool KeyScriptReader::next(ScriptStep& step) {
  // Clears what the previous step left, which also makes the caller's moved-from step usable
  // again.
  step = {};
  for (; at_ < text_.size(); ++at_, ++column_) {
    const char c = text_[at_];
    if (c == '\n') {
      ++line_;
      // The loop's increment makes this 1 for the first character of the new line.
      column_ = 0;
      continue;
    }
    if (c == '\r') continue;
    step.line = line_;
    step.column = column_;
    if (c == '\t') {
      step.key = key_tab;
      ++at_, ++column_;
      return true;
    }
    if (c != '{') {
      const auto key = key_for_char(c);
      if (!key) return fail(column_, "no key types this character");
      step.key = *key;
      ++at_, ++column_;
      return true;
    }
    // The name runs to the next '}', except that "{{}" is the brace itself.
    const bool brace_key = at_ + 1 < text_.size() && text_[at_ + 1] == '{';
    // For "{{}" the search starts after the second brace and the name comes out as "{".
    const std::size_t close = text_.find_first_of("}\n", at_ + (brace_key ? 2 : 1));
    if (close == std::string_view::npos || text_[close] != '}') {
      return fail(column_, "'{' without a closing '}' on its line");
    }
    const std::string_view name = text_.substr(at_ + 1, close - at_ - 1);
    if (name.substr(0, lab_prefix.size()) == lab_prefix) {
      step.kind = ScriptStep::Kind::lab;
      step.lab = std::string(name.substr(lab_prefix.size()));
      // The column where the command itself begins: for "{lab x}" at column 5 it is 5 + 1 + 4 =
      // 10, that of the x.
      step.lab_column = column_ + 1 + static_cast<int>(lab_prefix.size());
    } else if (name.substr(0, shot_prefix.size()) == shot_prefix) {
      const std::string_view shot = name.substr(shot_prefix.size());
      if (!valid_shot_name(shot)) return fail(column_, "a shot needs a name without '/': {shot NAME}");
      step.kind = ScriptStep::Kind::shot;
      step.shot = std::string(shot);
    } else if (const auto key = key_from_name(name)) {
      step.key = *key;
    } else {
      return fail(column_, "unknown key name {" + std::string(name) + "}");
    }
    column_ += static_cast<int>(close - at_) + 1;
    at_ = close + 1;
    return true;
  }
  return false;
}

KeyScript parse_key_script(std::string_view text) {
  KeyScript script;
  KeyScriptReader reader(text);
  for (ScriptStep step; reader.next(step);) script.steps.push_back(std::move(step));
  script.error = reader.error();
  // All or nothing: the steps read before an error are dropped.
  if (script.error) script.steps.clear();
  return script;
}
