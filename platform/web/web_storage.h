#pragma once
// The program's folder in the browser's storage; the page's store.js does the
// storing.

// Opens the program's folder in the browser's storage and makes it the current
// folder; false when the browser refuses the storage (the page says why).
bool web_open_storage();
// Waits until what was written is in the browser's storage; false when it failed.
bool web_store_files();
