#include "platform/web/web_storage.h"

#include <emscripten.h>

// The page's half is in page.js, reached as Module.page; each call waits, the
// program paused, until the browser's storage has answered.
EM_ASYNC_JS(int, page_open_storage, (), { return (await Module.page.openStorage(FS, IDBFS)) ? 1 : 0; });
EM_ASYNC_JS(int, page_store_files, (), { return (await Module.page.storeFiles()) ? 1 : 0; });

bool web_open_storage() { return page_open_storage() != 0; }

bool web_store_files() { return page_store_files() != 0; }
