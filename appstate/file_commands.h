/*
 * Declares the file commands, which take their names from the app state.
 */
#pragma once

void read_input_signal();
void write_output_signal();
void read_coefficients();
void write_coefficients();
