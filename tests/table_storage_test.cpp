#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "program/table_commands.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "state/app_state.h"

namespace {
int requests_until_failure = -1;  // -1: never fail
}

// The table takes its storage in one request; counting requests down lets a test
// refuse that one and no other. Every other request, and every release, goes to
// malloc and free, so the sanitizers still see each allocation paired.
void* operator new(std::size_t size) {
  if (requests_until_failure == 0) {
    requests_until_failure = -1;
    throw std::bad_alloc();
  }
  if (requests_until_failure > 0) --requests_until_failure;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC takes the free in a replaced operator delete for a mismatch with new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

TEST(TableStorage, RefusedStorageIsNotedWithABeepAndLeavesTheTableClosed) {
  AppState app;
  headless_install(adapter_vga);
  ASSERT_EQ(graphics_setup(app.layout), 0);
  init_state(app);
  app.help_page = 0;
  const int16_t panel_width = textwidth("SIGNAL MSE:");
  headless_clear_log();

  requests_until_failure = 0;
  open_table(app);
  EXPECT_EQ(requests_until_failure, -1) << "the table asked for no storage";
  EXPECT_EQ(headless_log(), "note \"NO MEMORY FOR THE TABLE\"\nbeep 500 50\n");
  EXPECT_FALSE(app.table_active);
  EXPECT_TRUE(app.table.rows.empty());
  EXPECT_EQ(textwidth("SIGNAL MSE:"), panel_width);  // the panel style kept

  open_table(app);
  EXPECT_TRUE(app.table_active);
  close_table(app);
  graphics_shutdown();
}

}  // namespace
