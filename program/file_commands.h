/*
 * The key table runs these four for I, O, R and W.
 */
#pragma once

#include "state/app_state.h"

void read_input_signal(AppState& app);
void write_output_signal(AppState& app);
void read_coefficients(AppState& app);
void write_coefficients(AppState& app);
