#pragma once
// The program's folder in the browser's storage, one record a file; the page's
// store.js does the storing.
#include <string>

// Opens the program's folder in the browser's storage and makes it the current
// folder; false when the browser refuses the storage (the page says why).
bool web_open_storage();
// Waits until the file at `path`, just written, is in the browser's storage, or
// the browser refused it (within a second); false then, errno set to ENOSPC for a
// full store and EROFS for any other refusal.
bool web_store_file(const std::string& path);
