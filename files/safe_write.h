#pragma once
#include <string>
#include <string_view>

#include "files/file_status.h"

// Stores `text` as the file at `path` so that the old contents survive any failure:
// the text goes to a new file beside the target, is flushed to the disk, and only
// then takes the target's name. A symbolic link is written through, the file it
// names created when missing, and stays a link. Temporaries that killed writes
// left in that folder are removed first. A device or pipe is written in place.
// Returns done,
// cannot_open (nothing could be created or opened; nothing changed) or cannot_write
// (the text could not all be stored; an existing file is as it was).
FileStatus write_file_safely(const std::string& path, std::string_view text);

// Where the files live somewhere beyond this file system as well (the page keeps
// them in the browser's storage), the front end sets how a finished write of the
// file at `path` gets there. When that fails, the keeper sets errno to why (ENOSPC
// for a full store), and the write is undone (the old file is put back, a new one
// removed) and reported as cannot_write with that errno.
void set_write_keeper(bool (*keep)(const std::string& path));
