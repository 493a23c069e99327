#pragma once
// Helpers for the display tests: a machine with the headless backend, the texts
// the event log records, and pixels in the program's own coordinates.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "state/app_state.h"

namespace display_test {

struct DrawnText {
  int x, y;
  std::string text;
  bool operator==(const DrawnText&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DrawnText& t) {
  return out << t.x << ' ' << t.y << " \"" << t.text << '"';
}

// Every `text X Y FONT "TEXT"` line of the log, in order.
inline std::vector<DrawnText> drawn_texts() {
  std::vector<DrawnText> texts;
  std::istringstream log(headless_log());
  for (std::string line; std::getline(log, line);) {
    int x = 0, y = 0;
    const std::size_t open = line.find('"');
    if (line.rfind("text ", 0) != 0 || open == std::string::npos ||
        std::sscanf(line.c_str(), "text %d %d", &x, &y) != 2)
      continue;
    std::string text;
    for (std::size_t i = open + 1; i + 1 < line.size(); ++i) text += line[i] == '\\' ? line[++i] : line[i];
    texts.push_back({x, y, text});
  }
  return texts;
}

inline int16_t machine_adapter = adapter_vga;

// The headless machine on `adapter`, graphics open and `layout` set for it.
inline void start_machine(int16_t adapter, ScreenLayout& layout) {
  machine_adapter = adapter;
  headless_install(adapter);
  graphics_setup(layout);
}

// Hercules centres the 640-pixel layout on its 720-pixel screen.
inline uint8_t pixel(int x, int y) {
  return headless_pixel(x + (machine_adapter == adapter_hercules ? 40 : 0), y);
}

inline const char* adapter_name(int16_t adapter) {
  switch (adapter) {
    case adapter_cga: return "CGA";
    case adapter_ega_mono: return "EGA";
    case adapter_hercules: return "Hercules";
    default: return "VGA";
  }
}

// The whole screen of the layout, for comparing two drawings.
inline std::vector<uint8_t> screen_rows(int top, int bottom) {
  std::vector<uint8_t> rows;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < 640; ++x) rows.push_back(pixel(x, y));
  return rows;
}

}  // namespace display_test
