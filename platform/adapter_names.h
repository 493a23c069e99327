#pragma once
// The adapters the machine emulates, by the names the front ends take them by.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/graphics.h"

inline std::optional<int16_t> adapter_from_name(std::string_view name) {
  static constexpr std::pair<std::string_view, int16_t> names[] = {
      {"vga", adapter_vga}, {"ega-mono", adapter_ega_mono}, {"hercules", adapter_hercules}, {"cga", adapter_cga}};
  for (auto [n, adapter] : names)
    if (name == n) return adapter;
  return std::nullopt;
}
