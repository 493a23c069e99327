#pragma once
#include <chrono>
#include <string>

#include "files/file_status.h"

// The largest amount of a file that is read. Valid files are a few kilobytes;
// beyond this a file is cut at its last white space, so no number is cut short.
inline constexpr std::size_t read_limit = 1 << 20;

// How long a pipe or device may take to deliver its whole text. Nothing waits
// longer, so the window's close button and signals take effect by then.
inline constexpr std::chrono::seconds stream_time_limit{1};

// Reads the file's text into `text`: done, cannot_open, or cannot_read when a
// read fails, or when a pipe or device does not end within the time or size
// limit.
FileStatus read_whole_file(const std::string& path, std::string& text);
