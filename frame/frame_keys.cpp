/*
 * Looks keys up by a front-to-back search; add overwrites an existing entry, so a key has at most
 * one.
 */
#include "frame/frame_keys.h"

#include <algorithm>

void FrameKeys::add(uint16_t key, Action action) {
  for (auto& [k, a] : keys_)
    if (k == key) return void(a = std::move(action));
  keys_.emplace_back(key, std::move(action));
}

void FrameKeys::remove(uint16_t key) {
  std::erase_if(keys_, [key](const auto& entry) { return entry.first == key; });
}

bool FrameKeys::take(uint16_t key, bool repeat) const {
  for (const auto& [k, action] : keys_) {
    if (k != key) continue;
    // A held key or an empty action runs nothing but still counts as taken.
    if (!repeat && action) action();
    return true;
  }
  return false;
}

bool FrameKeys::has(uint16_t key) const {
  return std::any_of(keys_.begin(), keys_.end(), [key](const auto& entry) { return entry.first == key; });
}
