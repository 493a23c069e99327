#include "platform/key_script.h"

#include "platform/keys.h"

namespace {

constexpr std::string_view shot_prefix = "shot ";

// A shot name becomes a file name in the shots folder, so it may not leave it.
bool valid_shot_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

}  // namespace

KeyScript parse_key_script(std::string_view text) {
  KeyScript script;
  int line = 1, column = 1;
  auto fail = [&](int at_column, std::string message) {
    script.error = ScriptError{line, at_column, std::move(message)};
    script.steps.clear();
    return script;
  };
  for (std::size_t i = 0; i < text.size(); ++i, ++column) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      column = 0;
      continue;
    }
    if (c == '\r') continue;
    if (c == '\t') {
      script.steps.push_back({key_tab, {}});
      continue;
    }
    if (c != '{') {
      const auto key = key_for_char(c);
      if (!key) return fail(column, "no key types this character");
      script.steps.push_back({*key, {}});
      continue;
    }
    // The name runs to the next '}', except that "{{}" is the brace itself.
    const bool brace_key = i + 1 < text.size() && text[i + 1] == '{';
    const std::size_t close = text.find_first_of("}\n", i + (brace_key ? 2 : 1));
    if (close == std::string_view::npos || text[close] != '}') return fail(column, "'{' without a closing '}' on its line");
    const std::string_view name = text.substr(i + 1, close - i - 1);
    if (name.substr(0, shot_prefix.size()) == shot_prefix) {
      const std::string_view shot = name.substr(shot_prefix.size());
      if (!valid_shot_name(shot)) return fail(column, "a shot needs a name without '/': {shot NAME}");
      script.steps.push_back({0, std::string(shot)});
    } else if (const auto key = key_from_name(name)) {
      script.steps.push_back({*key, {}});
    } else {
      return fail(column, "unknown key name {" + std::string(name) + "}");
    }
    column += static_cast<int>(close - i);
    i = close;
  }
  return script;
}
