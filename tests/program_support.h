#pragma once
// Typing into the program and hearing it through the headless machine, for the
// tests that drive the program key by key.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless/headless_backend.h"
#include "platform/keys.h"

// The event log of a refused key, and of a key without a command.
inline constexpr std::string_view one_beep = "beep 500 50\n";
inline constexpr std::string_view double_beep = "beep 500 50\ndelay 50\nbeep 500 50\n";

// The lines of the log that begin with `prefix`.
inline int count_log_lines(std::string_view prefix) {
  int n = 0;
  const std::string& log = headless_log();
  for (std::size_t at = 0; (at = log.find(prefix, at)) != std::string::npos; ++at)
    if (at == 0 || log[at - 1] == '\n') ++n;
  return n;
}

// The log without its note lines: what a refusal sounds and draws, which the
// notes beside it leave as it was.
inline std::string without_notes(std::string_view log) {
  std::string kept;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = std::min(log.find('\n', at), log.size() - 1) + 1;
    if (log.substr(at, 5) != "note ") kept += log.substr(at, end - at);
    at = end;
  }
  return kept;
}

// The beeps in the log so far.
inline int beeps() { return count_log_lines(one_beep); }

// Queues `text` for the entry field that the next command opens, then `end`. A
// byte from 128 up is a key with that character code, as a national keyboard
// gives it; \b is Backspace and \t stands for the Left arrow, which has no character.
inline void type(std::string_view text, uint16_t end = key_enter) {
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 128) {
      headless_queue_key(byte);
    } else if (c == '\b') {
      headless_queue_key(key_backspace);
    } else if (c == '\t') {
      headless_queue_key(key_left);
    } else {
      headless_queue_key(*key_for_char(c));
    }
  }
  headless_queue_key(end);
}
