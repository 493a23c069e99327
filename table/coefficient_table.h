#pragma once
#include <cstdint>
#include "engine/pyramid.h"

// The coefficient table while it is open: a snapshot of both sides.
struct TableView {
  int16_t row_count = 0;
  int16_t top_row = 0;
  double* dec_values = nullptr;
  double* rec_values = nullptr;
  double* dec_detail = nullptr;
  double* rec_detail = nullptr;
  int16_t* level_label = nullptr;
  int16_t* element_index = nullptr;
};

extern TableView table_view;

// Leaves table_active at 0 when the storage cannot be had.
void table_open(const double* dec_signal, const double* rec_signal, const Pyramid& dec_pyramid,
                const Pyramid& rec_pyramid);
void table_show(int16_t delta);
void table_close();
