#pragma once
#include <cstdint>

// I: reads a signal file into the decomposition side's signal.
void read_signal_file(char* name, int16_t& signal_length, int16_t levels);
// O: writes the reconstruction side's signal.
void write_signal_file(char* name, int16_t signal_length);
