#pragma once
// A step's keys written out for a reader: each key on its own, and what goes into
// an entry field (a value, a file name) as one typed text.
#include <cstdint>
#include <string>
#include <vector>

struct KeyWords {
  bool typed = false;  // a text typed into an entry field, else one key
  std::string text;    // the key's name (F1, Enter, E) or the typed text
};

std::vector<KeyWords> describe_keys(const std::vector<uint16_t>& keys);
