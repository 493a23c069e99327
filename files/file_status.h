#pragma once

// How reading or writing a whole file ended.
enum class FileStatus {
  done,
  cannot_open,   // missing, a directory, no permission, cannot be created
  cannot_read,   // opened, but reading failed or the text is no valid file
  cannot_write,  // created or opened, but the contents could not all be stored
};
