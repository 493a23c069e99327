#pragma once
// The adapters the machine emulates, by the names the front ends take them by
// and the words a chooser shows for them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/graphics.h"

struct AdapterName {
  std::string_view name;
  int16_t adapter;
  std::string_view label;
};

inline constexpr AdapterName adapter_names[] = {
    {"vga", adapter_vga, "VGA 640×480"},
    {"ega-mono", adapter_ega_mono, "EGA monochrome 640×350"},
    {"hercules", adapter_hercules, "Hercules 720×348"},
    {"cga", adapter_cga, "CGA 640×200"},
};

inline std::optional<int16_t> adapter_from_name(std::string_view name) {
  for (const AdapterName& a : adapter_names)
    if (name == a.name) return a.adapter;
  return std::nullopt;
}

inline std::string_view adapter_name(int16_t adapter) {
  for (const AdapterName& a : adapter_names)
    if (adapter == a.adapter) return a.name;
  return {};
}
