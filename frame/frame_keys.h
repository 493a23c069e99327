#pragma once
// The keys the frame takes for itself: a table of key words and what each does.
// A key in it never reaches the program; held down, it acts once.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class FrameKeys {
 public:
  using Action = std::function<void()>;
  // Adds a key, or gives one already there a new action.
  void add(uint16_t key, Action action);
  void remove(uint16_t key);
  // Runs the key's action unless it is held (`repeat`); false when it is no
  // frame key, which then goes to the program.
  bool take(uint16_t key, bool repeat) const;
  bool has(uint16_t key) const;

 private:
  std::vector<std::pair<uint16_t, Action>> keys_;
};
