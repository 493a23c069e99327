#pragma once
#include <string>

#include "files/file_status.h"

// The largest amount of a file that is read. Valid files are a few kilobytes;
// beyond this a file is cut at its last white space, so no number is cut short.
inline constexpr std::size_t read_limit = 1 << 20;

// Reads the file's text into `text`: done, cannot_open, or cannot_read when a
// read fails.
FileStatus read_whole_file(const std::string& path, std::string& text);
