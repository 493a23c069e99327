#include "platform/web/web_storage.h"

#include <emscripten.h>

#include <cerrno>

// The page's half is in page.js, reached as Module.page; each call waits, the
// program paused, until the browser's storage has answered. The store answers
// 0 for stored, 1 for a full store, 2 for any other refusal.
EM_ASYNC_JS(int, page_open_storage, (), { return (await Module.page.openStorage(FS)) ? 1 : 0; });
EM_ASYNC_JS(int, page_store_file, (const char* path), { return await Module.page.storeFile(UTF8ToString(path)); });

bool web_open_storage() { return page_open_storage() != 0; }

bool web_store_file(const std::string& path) {
  const int refused = page_store_file(path.c_str());
  if (refused == 0) return true;
  errno = refused == 1 ? ENOSPC : EROFS;
  return false;
}
