#pragma once
#include <cstdint>

// W: writes the decomposition side's angles and pyramid.
void write_coef_file(char* name, int16_t signal_length, int16_t levels, double alpha, double beta);
// R: reads a coefficient file into the reconstruction side's angles and pyramid.
void read_coef_file(char* name, int16_t& signal_length, int16_t& levels, double& alpha,
                    double& beta);
