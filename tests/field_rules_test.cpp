#include "program/field_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "display/levels_view.h"
#include "frame/frame_rules.h"
#include "lab/lab_form.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "program/program.h"
#include "program_support.h"
#include "state/app_state.h"

namespace {

// A mode reached by keys from the start, as a user reaches it.
struct Mode {
  const char* name;
  std::vector<uint16_t> keys;
};

class FieldRules : public ::testing::Test {
 protected:
  AppState app;
  void start(const Mode& mode) {
    app = AppState{};
    headless_install(adapter_vga);
    ASSERT_EQ(graphics_setup(app.layout), 0);
    init_state(app);
    draw_levels(app);
    for (uint16_t key : mode.keys) handle_key(app, key);
  }
};

// From every mode, the keys the rule book gives make each command act: no beep.
TEST_F(FieldRules, KeysToAllowReachEveryCommand) {
  const uint16_t f1 = key_f1, pgdn = key_pgdn, t = *key_for_char('T'), v = *key_for_char('V'), m = *key_for_char('M');
  const Mode modes[] = {
      {"help page 1", {}},
      {"help page 2", {m}},
      {"parameters", {f1}},
      {"reconstruction side", {f1, t}},
      {"scrolled twice", {f1, pgdn, pgdn}},
      {"table open on the other side", {f1, t, v, key_down}},
      {"help page, scrolled", {pgdn}},
  };
  for (const Mode& mode : modes) {
    for (const char command : std::string("ABLPIORWEC")) {
      for (const Side side : {Side::decomposition, Side::reconstruction}) {
        start(mode);
        std::vector<uint16_t> keys;
        keys_to_allow(app, *key_for_char(command), side, keys);
        for (uint16_t key : keys) handle_key(app, key);
        headless_clear_log();
        headless_queue_key(key_esc);  // cancels the field a command opens
        handle_key(app, *key_for_char(command));
        while (headless_queued() > 0) bioskey(0);
        EXPECT_EQ(count_log_lines("beep"), command == 'L' ? 1 : 0)  // L's cancelled entry beeps once
            << mode.name << ", " << command << ": " << headless_log();
        const bool fixed_side = command == 'I' || command == 'W' || command == 'O' || command == 'P' || command == 'R';
        if (!fixed_side) {
          EXPECT_EQ(app.side, side) << mode.name << ", " << command;
        }
      }
    }
  }
}

TEST(FieldRulesTable, FieldsAndNames) {
  for (const char c : std::string("ABLPIORW")) {
    const FieldRule* rule = field_opened_by(static_cast<uint16_t>(std::tolower(c)));
    ASSERT_NE(rule, nullptr) << c;
    EXPECT_EQ(rule->key, c);
  }
  EXPECT_EQ(field_opened_by(*key_for_char('E')), nullptr);
  EXPECT_EQ(field_opened_by(key_f1), nullptr);
  EXPECT_EQ(field_opened_by(*key_for_char('A'))->width, 15);
  EXPECT_EQ(field_opened_by(*key_for_char('W'))->width, file_name_field_width());

  struct Case {
    const char* name;
    bool taken;
  };
  const Case names[] = {
      {"SIG.TXT", true}, {"a_b-c.1", true}, {"ABCDEFGHIJ.TXT", true}, {"ABCDEFGHIJK.TXT", false},
      {"", false},       {".", false},      {"..", false},           {"../UP7.TXT", false},
      {"/TMP/X.TXT", false}, {"A/B.TXT", false}, {"A B.TXT", false}, {"A\\B", false},
  };
  for (const Case& c : names) EXPECT_EQ(!foreign_file_name_problem(c.name), c.taken) << c.name;
}

}  // namespace

// The page reads the rules from the module: each field's width, the view's key
// as a script types it, and the lab controls' starting values as the lab has them.
TEST(FieldRulesTable, HandedToThePage) {
  const std::string json = frame_rules_json();
  for (const FieldRule& rule : field_rules()) {
    const std::string entry = "{\"key\":\"" + std::string(1, rule.key) + "\",\"name\":\"" + std::string(rule.name) + "\"";
    const std::size_t at = json.find(entry);
    ASSERT_NE(at, std::string::npos) << entry;
    const std::string fields = json.substr(at, json.find('}', at) + 1 - at);
    EXPECT_NE(fields.find("\"width\":" + std::to_string(rule.width) + "}"), std::string::npos) << fields;
  }
  EXPECT_NE(json.find("{\"key\":\"F12\",\"script\":\"{F12}\",\"command\":\"view\""), std::string::npos) << json;
  const LabFormDefaults& lab = lab_form_defaults();
  EXPECT_NE(json.find("\"value\":\"" + std::string(lab.value) + "\""), std::string::npos);
  EXPECT_NE(json.find("\"length\":" + std::to_string(lab.length)), std::string::npos);
  EXPECT_NE(json.find("\"drawnFile\":\"DRAWN.TXT\""), std::string::npos);
}
