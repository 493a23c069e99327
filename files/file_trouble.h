#pragma once
// Why a file could not be read or written, told after the fact from what the
// file system shows, for the note that explains the refusal.
#include <string>

enum class FileTrouble {
  missing,       // nothing of that name
  folder,        // a folder stands where a file must
  permission,    // the user may not read or write it
  stream,        // a pipe or device, which gave no end in time
  no_folder,     // a folder of the path does not exist (`folder` names it)
  disk_full,
  size_limit,    // the file-size limit of the process
  refused,       // the storage takes no files: read-only, or the browser's is off
  other,
};

// After reading `path` failed to open or to read.
FileTrouble read_trouble(const std::string& path);
// After writing `path` failed to open or create it; `missing_folder` gets the
// folder that does not exist, for no_folder.
FileTrouble create_trouble(const std::string& path, std::string& missing_folder);
// After storing the text failed, from the errno of that failure.
FileTrouble store_trouble(int error_number);
