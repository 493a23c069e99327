#pragma once
#include <cstdint>

#include "engine/pyramid.h"
#include "state/table_rows.h"

extern TableView table_view;

// Leaves table_active at 0 when the storage cannot be had.
void table_open(const double* dec_signal, const double* rec_signal, const Pyramid& dec_pyramid,
                const Pyramid& rec_pyramid);
void table_show(int16_t delta);
void table_close();
