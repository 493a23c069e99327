#pragma once
// When a note may go: it stays until a key is pressed after it, and at least
// `least_ms` from when it came, so that a quick typist still sees why the key
// before was refused. Times are the backend's clock in milliseconds.
#include <cstdint>

class NoteClock {
 public:
  explicit NoteClock(uint32_t least_ms = 0) : least_ms_(least_ms) {}
  void shown(uint64_t now) {
    shown_ = true;
    key_after_ = false;
    since_ = now;
  }
  // A key pressed: the note's time starts to run out.
  void key_pressed() { key_after_ = shown_; }
  void ended() { shown_ = false; }
  bool showing() const { return shown_; }
  // Milliseconds until the note may go (0: now); -1 while nothing is due.
  int64_t due_in_ms(uint64_t now) const {
    if (!shown_ || !key_after_) return -1;
    const uint64_t end = since_ + least_ms_;
    return now >= end ? 0 : static_cast<int64_t>(end - now);
  }

 private:
  uint32_t least_ms_;
  bool shown_ = false, key_after_ = false;
  uint64_t since_ = 0;
};
