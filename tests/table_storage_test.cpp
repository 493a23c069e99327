#include <gtest/gtest.h>

#include <new>

#include "appstate/app_state.h"
#include "display/graphics.h"
#include "display/screen_setup.h"
#include "platform/headless.h"
#include "table/coefficient_table.h"

namespace {
int nothrow_arrays_until_failure = -1;  // -1: never fail
}

// The table takes its storage with nothrow new[]; counting those requests down
// lets a test refuse any one of them. The rest go through the ordinary operator,
// so the sanitizers still pair every new[] with its delete[].
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (nothrow_arrays_until_failure == 0) return nullptr;
  if (nothrow_arrays_until_failure > 0) --nothrow_arrays_until_failure;
  try {
    return ::operator new[](size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

TEST(TableStorage, AnyFailedRequestReleasesTheRestAndLeavesTheTableClosed) {
  headless_install(adapter_vga);
  ASSERT_EQ(graphics_setup(), 0);
  init_state();
  app.help_page = 0;
  const int16_t panel_width = textwidth("SIGNAL MSE:");

  for (int failing = 0; failing < 6; ++failing) {
    SCOPED_TRACE(failing);
    nothrow_arrays_until_failure = failing;
    table_open(app.decomposition.signal, app.reconstruction.signal, app.decomposition.pyramid,
               app.reconstruction.pyramid);
    nothrow_arrays_until_failure = -1;
    EXPECT_EQ(app.table_active, 0);
    EXPECT_EQ(table_view.dec_values, nullptr);
    EXPECT_EQ(table_view.element_index, nullptr);
    EXPECT_EQ(textwidth("SIGNAL MSE:"), panel_width);  // the panel style kept
  }

  table_open(app.decomposition.signal, app.reconstruction.signal, app.decomposition.pyramid,
             app.reconstruction.pyramid);
  EXPECT_EQ(app.table_active, 1);
  table_close();
  graphics_shutdown();
}

}  // namespace
