#pragma once
#include <cstdint>
#include <span>

#include "state/app_state.h"

// What a key requires of the mode before its command runs; any_* is no condition.
enum class Top : int8_t { any_top, zero };
enum class Help : int8_t { any_page, parameters, help_pages };
enum class OnSide : int8_t { any_side, decomposition, reconstruction };
enum class Table : int8_t { any_table, closed, open };
enum class Redraw : int8_t { nothing, panel, level_view, by_command };

struct KeyRow {
  uint8_t character;  // the upper-case letter or 27; 0 for an extended key
  uint8_t scan_code;  // for an extended key
  Top top;
  Help help;
  OnSide side;
  Table table;
  void (*command)(AppState&);
  Redraw redraw;
};

std::span<const KeyRow> key_table();
