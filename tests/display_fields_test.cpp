// Typing into a field of the panel changes nothing on the other rows, and the
// prune prompt leaves the depth's cell free, on every adapter: through the real
// commands, with the screen taken while the editor waits for a key.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "program/program.h"
#include "display/levels_view.h"
#include "display_support.h"
#include "platform/keys.h"
#include "state/app_state.h"

namespace {

using namespace display_test;

struct Field {
  const char* name;
  const char* before;  // keys after F1 that bring the field's side up
  char command;
  int row;           // the panel row the field is on
  const char* text;  // a full field, with the characters that reach farthest
};

const Field fields[] = {
    {"alpha", "E", 'A', 4, "-3.14159265E-12"},
    {"beta", "E", 'B', 5, "-0.782106384744"},
    {"levels", "E", 'L', 6, "4"},
    {"input signal file", "E", 'I', 1, "RUN/(2)_Q;X,Y$"},
    {"coefficient file to write", "E", 'W', 3, "[A]{B}|C\\D#.TX"},
    {"output signal file", "ETCE", 'O', 1, "OUT/NOISY2.TXT"},
    {"coefficient file to read", "ETCE", 'R', 3, "JQ/GP,Y(8).TXT"},
    {"prune depth", "ETCE", 'P', 6, "3"},
};

const int16_t adapters[] = {adapter_cga, adapter_ega_mono, adapter_hercules, adapter_vga};

std::vector<uint8_t> whole_screen(const ScreenLayout& layout) { return screen_rows(0, layout.max_y); }

struct Screens {
  std::vector<uint8_t> before, opened, typed;
};

// Runs the field's command on a fresh program: the screen before the command,
// when the empty field waits for a key, and when the full field does.
Screens type_into(AppState& app, int16_t adapter, const Field& f) {
  app = AppState{};
  start_machine(adapter, app.layout);
  init_state(app);
  draw_levels(app);
  handle_key(app, key_f1);
  for (const char* k = f.before; *k; ++k) handle_key(app, *key_for_char(*k));
  Screens s;
  s.before = whole_screen(app.layout);
  int waits = 0;
  headless_on_queue_empty([&] {
    if (++waits == 1) {
      s.opened = whole_screen(app.layout);
      headless_queue_text(f.text);
    } else {
      s.typed = whole_screen(app.layout);
      headless_queue_key(key_esc);
    }
  });
  handle_key(app, *key_for_char(f.command));
  headless_on_queue_empty(nullptr);
  return s;
}

TEST(PanelFields, TypingChangesNoOtherRow) {
  AppState app;
  const ScreenLayout& layout = app.layout;
  for (int16_t adapter : adapters)
    for (const Field& f : fields) {
      SCOPED_TRACE(std::string(adapter_name(adapter)) + ", " + f.name);
      const Screens s = type_into(app, adapter, f);
      ASSERT_FALSE(s.typed.empty()) << "the editor never waited with the field full";
      const int top = layout.panel_row[f.row];
      const int next = f.row < 7 ? layout.panel_row[f.row + 1] : layout.band_height;
      const int cursor = top + layout.text_height;
      int changed = 0;
      std::string first;
      for (int y = 0; y <= layout.max_y; ++y) {
        // The field's own row, its cursor line and the prompt's row 7 change on purpose.
        if ((y >= top && y < next) || y == cursor || (y >= layout.panel_row[7] && y < layout.band_height)) continue;
        for (int x = 0; x < 640; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
          if (s.before[at] == s.typed[at]) continue;
          if (changed++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
      }
      EXPECT_EQ(changed, 0) << "pixels of other rows changed, the first at " << first << " (row " << f.row
                            << " at y " << top << ")";
    }
}

// The depth's cell, x 550 to 557, and the column on either side stand in the
// gap of "TOP   LEVELS": no pixel of the prompt there, above the cursor.
TEST(PanelFields, PrunePromptLeavesTheDepthsCellFree) {
  AppState app;
  const ScreenLayout& layout = app.layout;
  const Field& prune = fields[7];
  for (int16_t adapter : adapters) {
    SCOPED_TRACE(adapter_name(adapter));
    const Screens s = type_into(app, adapter, prune);
    const int top = layout.panel_row[prune.row];
    int lit_in_cell = 0, lit_beside = 0;
    for (int y = top; y < top + layout.text_height; ++y)
      for (int x = 520; x <= 580; ++x) {
        const bool lit = s.opened[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] != 0;
        if (x >= 549 && x <= 558)
          lit_in_cell += lit;
        else
          lit_beside += lit;
      }
    EXPECT_EQ(lit_in_cell, 0);
    EXPECT_GT(lit_beside, 0) << "the prompt's TOP and LEVELS should stand beside the cell";
  }
}

}  // namespace
