#include "table/coefficient_table.h"

#include <cstdio>
#include <new>

#include "appstate/app_state.h"
#include "display/graphics.h"
#include "display/screen_setup.h"

TableView table_view;

namespace {

constexpr int16_t row_pitch = 8;  // the 8 by 8 bitmap font
constexpr int16_t label_x = 8;
constexpr int16_t index_x = 40;
constexpr int16_t dec_value_x = 96;
constexpr int16_t dec_detail_x = 240;
constexpr int16_t rec_value_x = 376;
constexpr int16_t rec_detail_x = 512;

int16_t signal_rows = 0;  // N when the table was opened

int16_t coefficient_rows(int16_t n, int16_t levels) {
  int16_t rows = 0;
  for (int16_t i = 0; i < levels; ++i) rows = static_cast<int16_t>(rows + level_count(n, i) + tail_entries);
  return rows;
}

void release_storage() {
  delete[] table_view.dec_values;
  delete[] table_view.rec_values;
  delete[] table_view.dec_detail;
  delete[] table_view.rec_detail;
  delete[] table_view.level_label;
  delete[] table_view.element_index;
  table_view = TableView{};
}

bool obtain_storage(int16_t row_count, int16_t detail_count) {
  table_view.dec_values = new (std::nothrow) double[row_count]();
  table_view.rec_values = new (std::nothrow) double[row_count]();
  table_view.dec_detail = new (std::nothrow) double[detail_count]();
  table_view.rec_detail = new (std::nothrow) double[detail_count]();
  table_view.level_label = new (std::nothrow) int16_t[row_count]();
  table_view.element_index = new (std::nothrow) int16_t[row_count]();
  if (table_view.dec_values && table_view.rec_values && table_view.dec_detail &&
      table_view.rec_detail && table_view.level_label && table_view.element_index) {
    return true;
  }
  release_storage();
  return false;
}

void fill_rows(const double* dec_signal, const double* rec_signal, const Pyramid& dec_pyramid,
               const Pyramid& rec_pyramid, int16_t n, int16_t levels) {
  TableView& t = table_view;
  for (int16_t k = 0; k < n; ++k) {
    t.dec_values[k] = dec_signal[k];
    t.rec_values[k] = rec_signal[k];
    t.level_label[k] = -1;
    t.element_index[k] = k;
  }
  int16_t r = n;
  for (int16_t i = 0; i < levels; ++i) {
    const LevelBands& dec = dec_pyramid.bands[i];
    const LevelBands& rec = rec_pyramid.bands[i];
    const int16_t entries = static_cast<int16_t>(level_count(n, i) + tail_entries);
    for (int16_t k = 0; k < entries; ++k, ++r) {
      t.dec_values[r] = dec.approximation[k];
      t.rec_values[r] = rec.approximation[k];
      t.dec_detail[r - n] = dec.detail[k];
      t.rec_detail[r - n] = rec.detail[k];
      t.level_label[r] = static_cast<int16_t>(levels - 1 - i);
      t.element_index[r] = k;
    }
  }
}

// The first row of the level whose graphs the top band shows.
int16_t first_row_of_view_level(int16_t view_level, int16_t n) {
  if (view_level == 0) return 0;
  return static_cast<int16_t>(n + coefficient_rows(n, static_cast<int16_t>(view_level - 1)));
}

void draw_value(int16_t x, int16_t y, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  outtextxy(x, y, text);
}

void draw_integer(int16_t x, int16_t y, int16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  outtextxy(x, y, text);
}

void draw_row(int16_t r, int16_t y) {
  const TableView& t = table_view;
  const int16_t n = signal_rows;
  if (t.level_label[r] != -1) draw_integer(label_x, y, t.level_label[r]);
  draw_integer(index_x, y, t.element_index[r]);
  draw_value(dec_value_x, y, t.dec_values[r]);
  draw_value(rec_value_x, y, t.rec_values[r]);
  if (r >= n) {
    draw_value(dec_detail_x, y, t.dec_detail[r - n]);
    draw_value(rec_detail_x, y, t.rec_detail[r - n]);
  }
}

}  // namespace

void table_open(const double* dec_signal, const double* rec_signal, const Pyramid& dec_pyramid,
                const Pyramid& rec_pyramid) {
  const int16_t n = app.signal_length;
  const int16_t detail_count = coefficient_rows(n, app.levels);
  const int16_t row_count = static_cast<int16_t>(n + detail_count);
  if (!obtain_storage(row_count, detail_count)) return;

  signal_rows = n;
  table_view.row_count = row_count;
  fill_rows(dec_signal, rec_signal, dec_pyramid, rec_pyramid, n, app.levels);
  table_view.top_row = first_row_of_view_level(app.top_level, n);
  settextstyle(font_bitmap, direction_horizontal, 1);
  app.table_active = 1;
}

void table_show(int16_t delta) {
  TableView& t = table_view;
  clearviewport();

  int top = t.top_row + delta;
  if (top < 0) {
    top = 0;
  } else if (top >= t.row_count) {
    top = t.row_count - 1;
  }
  t.top_row = static_cast<int16_t>(top);

  // Only the first row decides: a page running on from the signal into the
  // coefficients keeps the signal heading.
  if (t.top_row < signal_rows) {
    outtextxy(0, 0, "LVL/ELEMT       INPUT");
    outtextxy(rec_value_x, 0, "   OUTPUT");
  } else {
    outtextxy(0, 0, "LVL/ELEMT   DECOMP. APPROX.   DECOMP. DETAIL");
    outtextxy(rec_value_x, 0, "RECON. APPROX.   RECON. DETAIL");
  }
  const int16_t footer_y = static_cast<int16_t>(layout.max_y - 7);
  outtextxy(0, footer_y, "Esc - EXIT   PGUP/PGDN - PAGE UP/DOWN");
  outtextxy(320, footer_y, "UP/DOWN ARROW - SCROLL UP/DOWN ONE LINE");

  for (int16_t k = 0; k < layout.page_rows; ++k) {
    const int r = t.top_row + k;
    if (r >= t.row_count) break;
    draw_row(static_cast<int16_t>(r), static_cast<int16_t>(row_pitch * (k + 1)));
  }
}

void table_close() {
  release_storage();
  select_panel_text_style();
  app.table_active = 0;
}
