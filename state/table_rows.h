#pragma once
#include <cstdint>
#include <vector>

// One row of the coefficient table: an entry of both sides at the same place.
// Signal rows have no level (-1) and no detail.
struct TableRow {
  int16_t level_label = -1;
  int16_t element_index = 0;
  double dec_value = 0.0;
  double rec_value = 0.0;
  double dec_detail = 0.0;
  double rec_detail = 0.0;
};

// The coefficient table while it is open: a snapshot of both sides; no rows while
// it is closed.
struct TableView {
  std::vector<TableRow> rows;
  int16_t signal_rows = 0;  // N when the table was opened
  int16_t top_row = 0;
  int16_t row_count() const { return static_cast<int16_t>(rows.size()); }
};
