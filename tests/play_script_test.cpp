/*
 * Checks parse_key_script from both sides, with scripts that must parse and scripts that must be
 * refused. Accepted scripts are turned back into text by steps_text, so a whole sequence of keys
 * and shots is compared as one string. Refused scripts must give a position and a message, and no
 * steps.
 */
#include <gtest/gtest.h>

#include "platform/key_script.h"
#include "platform/keys.h"

namespace {

// The steps written back as names, shots as [NAME].
std::string steps_text(const KeyScript& script) {
  std::string out;
  // A step with a shot name is a shot and its key is not looked at; any other step is a key. Each
  // entry ends in a space, the last one too, so the expected texts do as well.
  for (const ScriptStep& s : script.steps) out += s.shot.empty() ? key_name(s.key) + " " : "[" + s.shot + "] ";
  return out;
}

struct ScriptCase {
  const char* text;
  const char* steps;
};

// Line breaks only lay out the script and type nothing, while spaces and tabs are keys. A literal
// opening brace is written {{}, but a closing brace outside a name stands for itself: {{}} gives
// both.
const ScriptCase good_scripts[] = {
    {"", ""},
    {"aB1", "a B 1 "},
    {"a\nb\r\n\nc", "a b c "},
    {"x y\t", "x {Space} y {Tab} "},
    {"{F1}{Esc}{Enter}{PgDn}", "{F1} {Esc} {Enter} {PgDn} "},
    {"{Ctrl+x}{Alt+Q}", "{Ctrl+X} {Alt+Q} "},
    {"{{}}{{}F1}", "{{} } {{} F 1 } "},
    {"{shot start}e{shot after e}", "[start] e [after e] "},
    {"0.5E-3{Enter}", "0 . 5 E - 3 {Enter} "},
};

TEST(KeyScript, TypesEveryCharacterAndNamedKey) {
  for (const ScriptCase& c : good_scripts) {
    const KeyScript script = parse_key_script(c.text);
    EXPECT_FALSE(script.error) << c.text << ": " << script.error->message;
    EXPECT_EQ(steps_text(script), c.steps) << c.text;
  }
}

struct ErrorCase {
  const char* text;
  int line, column;
  const char* message_part;
};

const ErrorCase bad_scripts[] = {
    {"{Foo}", 1, 1, "unknown key name {Foo}"},
    {"ab\n  c{F13}d", 2, 4, "{F13}"},
    {"{f1}", 1, 1, "{f1}"},
    {"{}", 1, 1, "{}"},
    {"x{F1", 1, 2, "closing"},
    {"{F1\n}", 1, 1, "closing"},
    {"{shot }", 1, 1, "shot needs a name"},
    {"a\n{shot ../x}", 2, 1, "shot needs a name"},
    {"ok\n\xC3\xA9", 2, 1, "no key"},
};

TEST(KeyScript, ReportsTheFirstErrorWithItsPosition) {
  for (const ErrorCase& c : bad_scripts) {
    const KeyScript script = parse_key_script(c.text);
    // Stops the test here if there is no error, since the checks below read through it.
    ASSERT_TRUE(script.error) << c.text;
    EXPECT_EQ(script.error->line, c.line) << c.text;
    EXPECT_EQ(script.error->column, c.column) << c.text;
    EXPECT_NE(script.error->message.find(c.message_part), std::string::npos) << script.error->message;
    EXPECT_TRUE(script.steps.empty());
  }
}

}  // namespace
