/*
 * Copies both sides' signals and coefficients into one flat list of rows and draws it as text, a
 * page at a time. Opening puts the signal rows first, then one block per level, and picks the
 * first row shown. Drawing takes its values from that copy, so later changes to the signals or
 * pyramids do not reach an open table. It also relies on the bitmap font that opening selects;
 * closing brings the panel's text style back.
 */
#include "table/coefficient_table.h"

#include <cstdio>
#include <new>
#include <vector>

#include "display/screen_setup.h"
#include "platform/graphics.h"
#include "state/app_state.h"

namespace {

constexpr int16_t row_pitch = 8;  // the 8 by 8 bitmap font
constexpr int16_t label_x = table_column_x[0];
constexpr int16_t index_x = table_column_x[1];
constexpr int16_t dec_value_x = table_column_x[2];
constexpr int16_t dec_detail_x = table_column_x[3];
constexpr int16_t rec_value_x = table_column_x[4];
constexpr int16_t rec_detail_x = table_column_x[5];

// Must count each level's block exactly as fill_rows does, which writes by a running index with no
// bounds check.
int16_t coefficient_rows(int16_t n, int16_t levels) {
  int16_t rows = 0;
  for (int16_t i = 0; i < levels; ++i) rows = static_cast<int16_t>(rows + level_count(n, i) + tail_entries);
  return rows;
}

// The one request for the table's storage; refused, the table stays closed.
bool obtain_rows(std::vector<TableRow>& rows, int16_t row_count) {
  try {
    // The default rows already carry label -1 and zero details, which fill_rows leaves as they are
    // for the signal.
    rows.assign(static_cast<std::size_t>(row_count), TableRow{});
  } catch (const std::bad_alloc&) {
    rows = {};
    return false;
  }
  return true;
}

void fill_rows(TableView& t, const double* dec_signal, const double* rec_signal, const Pyramid& dec_pyramid,
               const Pyramid& rec_pyramid, int16_t n, int16_t levels) {
  for (int16_t k = 0; k < n; ++k) {
    TableRow& row = t.rows[static_cast<std::size_t>(k)];
    row.dec_value = dec_signal[k];
    row.rec_value = rec_signal[k];
    row.element_index = k;
  }
  std::size_t r = static_cast<std::size_t>(n);
  for (int16_t i = 0; i < levels; ++i) {
    const LevelBands& dec = dec_pyramid.bands[i];
    const LevelBands& rec = rec_pyramid.bands[i];
    const int16_t entries = static_cast<int16_t>(level_count(n, i) + tail_entries);
    for (int16_t k = 0; k < entries; ++k, ++r) {
      TableRow& row = t.rows[r];
      row.dec_value = dec.approximation[k];
      row.rec_value = rec.approximation[k];
      row.dec_detail = dec.detail[k];
      row.rec_detail = rec.detail[k];
      // Labels run against the band index: with 3 levels, band 0 gets 2 and band 2 gets 0.
      row.level_label = static_cast<int16_t>(levels - 1 - i);
      row.element_index = k;
    }
  }
}

// The first row of the level whose graphs the top band shows.
int16_t first_row_of_view_level(int16_t view_level, int16_t n) {
  if (view_level == 0) return 0;
  // View level 1 starts at row n with band 0; level 2 skips that band's block, hence the - 1.
  return static_cast<int16_t>(n + coefficient_rows(n, static_cast<int16_t>(view_level - 1)));
}

void draw_value(int16_t x, int16_t y, double value) {
  char text[32];
  // Ten digits keep a value like -0.0001234567891 to 16 characters, 128 pixels, just the room from
  // x 512 to 640.
  std::snprintf(text, sizeof text, "%.10g", value);
  outtextxy(x, y, text);
}

void draw_integer(int16_t x, int16_t y, int16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  outtextxy(x, y, text);
}

void draw_row(const TableView& t, int16_t r, int16_t y) {
  const TableRow& row = t.rows[static_cast<std::size_t>(r)];
  if (row.level_label != -1) draw_integer(label_x, y, row.level_label);
  draw_integer(index_x, y, row.element_index);
  draw_value(dec_value_x, y, row.dec_value);
  draw_value(rec_value_x, y, row.rec_value);
  if (r >= t.signal_rows) {
    draw_value(dec_detail_x, y, row.dec_detail);
    draw_value(rec_detail_x, y, row.rec_detail);
  }
}

}  // namespace

bool table_open(TableView& table, const AppState& app) {
  const int16_t n = app.signal_length;
  const int16_t row_count = static_cast<int16_t>(n + coefficient_rows(n, app.levels));
  if (!obtain_rows(table.rows, row_count)) return false;

  table.signal_rows = n;
  fill_rows(table, app.decomposition.signal, app.reconstruction.signal, app.decomposition.pyramid,
            app.reconstruction.pyramid, n, app.levels);
  table.top_row = first_row_of_view_level(app.top_level, n);
  settextstyle(font_bitmap, direction_horizontal, 1);
  return true;
}

void table_show(TableView& t, const ScreenLayout& layout, int16_t delta) {
  clearviewport();

  // Summed as int, since 32760 + 25 would overflow int16_t before the clamp. The last row may
  // stand alone at the top. The table must hold a row: with none the clamp gives -1.
  int top = t.top_row + delta;
  if (top < 0) {
    top = 0;
  } else if (top >= t.row_count()) {
    top = t.row_count() - 1;
  }
  t.top_row = static_cast<int16_t>(top);

  // Only the first row decides: a page running on from the signal into the
  // coefficients keeps the signal heading.
  if (t.top_row < t.signal_rows) {
    outtextxy(0, 0, "LVL/ELEMT       INPUT");
    outtextxy(rec_value_x, 0, "   OUTPUT");
  } else {
    outtextxy(0, 0, "LVL/ELEMT   DECOMP. APPROX.   DECOMP. DETAIL");
    outtextxy(rec_value_x, 0, "RECON. APPROX.   RECON. DETAIL");
  }
  // The 8-pixel footer ends on max_y: for 199 it starts at 192, which leaves room for 23 rows
  // below the heading.
  const int16_t footer_y = static_cast<int16_t>(layout.max_y - 7);
  outtextxy(0, footer_y, "Esc - EXIT   PGUP/PGDN - PAGE UP/DOWN");
  outtextxy(320, footer_y, "UP/DOWN ARROW - SCROLL UP/DOWN ONE LINE");

  for (int16_t k = 0; k < layout.page_rows; ++k) {
    const int r = t.top_row + k;
    if (r >= t.row_count()) break;
    draw_row(t, static_cast<int16_t>(r), static_cast<int16_t>(row_pitch * (k + 1)));
  }
}

void table_close(TableView& table, const ScreenLayout& layout) {
  // Replacing the whole view resets signal_rows and top_row along with the rows.
  table = TableView{};
  select_panel_text_style(layout);
}
