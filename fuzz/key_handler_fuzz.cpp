// Keys through the real command loop on the headless Hercules screen, every key
// checked against the state's invariants. The input reads like a key script:
// printable characters are their keys, {Name} a named key ({F1}, {PgDn},
// {Ctrl+E}, {0x00E9} for a raw key word), line ends are ignored; every other byte
// is one of the keys below. A slash is dropped, so that every file name typed
// stays inside the scratch directory.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "state_invariants.h"

namespace {

constexpr uint16_t byte_keys[] = {key_f1,   key_esc,   key_enter, key_pgup,  key_pgdn,  key_up,
                                  key_down, key_left,  key_right, key_home,  key_end,   key_backspace,
                                  key_tab,  key_del,   0x3C00,    0x00E9,    0x007F,    0x0080};

std::optional<uint16_t> raw_key_word(std::string_view name) {
  if (name.size() != 6 || name.substr(0, 2) != "0x") return std::nullopt;
  char* end = nullptr;
  const std::string digits(name.substr(2));
  const unsigned long word = std::strtoul(digits.c_str(), &end, 16);
  if (*end != '\0') return std::nullopt;
  return static_cast<uint16_t>(word);
}

std::vector<uint16_t> decode_keys(const uint8_t* data, std::size_t size) {
  std::vector<uint16_t> keys;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n' || c == '\r' || c == '/') continue;
    if (c == '{') {
      const std::string_view rest(reinterpret_cast<const char*>(data) + i + 1, size - i - 1);
      const std::size_t close = rest.find('}', 1);
      if (close != std::string_view::npos && close <= 12) {
        const std::string_view name = rest.substr(0, close);
        if (auto key = key_from_name(name) ? key_from_name(name) : raw_key_word(name)) {
          keys.push_back(*key);
          i += close + 1;
          continue;
        }
      }
    }
    if (auto key = key_for_char(c)) {
      keys.push_back(*key);
    } else {
      keys.push_back(byte_keys[data[i] % std::size(byte_keys)]);
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const ScratchDirectory directory;
  const std::vector<uint16_t> keys = decode_keys(data, size);
  const std::string fault = run_checked_keys(directory, keys);
  if (!fault.empty()) {
    std::fprintf(stderr, "wavedemo fuzz: %s\nkeys: %s\n", fault.c_str(), key_script_text(keys).c_str());
    std::abort();
  }
  return 0;
}
