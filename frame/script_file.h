#pragma once
// A script's or a lesson's file, read the same in every front end: all of it, or
// one byte more than `most` for the reader to refuse it as too large. Never cut
// short without a word.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// `path` "-" is standard input. Why the file cannot be read (a folder, a read
// error), or nullopt with `text` set.
std::optional<std::string> read_script_file(const std::string& path, std::string& text,
                                            std::size_t most = SIZE_MAX - 1);
