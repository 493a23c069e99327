#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "state/app_state.h"
#include "table/coefficient_table.h"

namespace {
int requests_until_failure = -1;  // -1: never fail
}

// The table takes its storage in one request; counting requests down lets a test
// refuse it. Every other request, and every release, goes to malloc and free, so
// the sanitizers still see each allocation paired.
void* operator new(std::size_t size) {
  if (requests_until_failure == 0) throw std::bad_alloc();
  if (requests_until_failure > 0) --requests_until_failure;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(TableStorage, RefusedStorageLeavesTheTableClosed) {
  headless_install(adapter_vga);
  ASSERT_EQ(graphics_setup(), 0);
  init_state();
  app.help_page = 0;
  const int16_t panel_width = textwidth("SIGNAL MSE:");

  {
    requests_until_failure = 0;
    table_open(app.decomposition.signal, app.reconstruction.signal, app.decomposition.pyramid,
               app.reconstruction.pyramid);
    requests_until_failure = -1;
    EXPECT_EQ(app.table_active, 0);
    EXPECT_TRUE(table_view.rows.empty());
    EXPECT_EQ(textwidth("SIGNAL MSE:"), panel_width);  // the panel style kept
  }

  table_open(app.decomposition.signal, app.reconstruction.signal, app.decomposition.pyramid,
             app.reconstruction.pyramid);
  EXPECT_EQ(app.table_active, 1);
  table_close();
  graphics_shutdown();
}

}  // namespace
