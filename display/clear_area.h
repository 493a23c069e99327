#pragma once
#include <cstdint>

// Clears the rectangle (viewport coordinates, both corners included) to black and
// restores the solid fill every routine leaves behind.
void clear_area(int16_t left, int16_t top, int16_t right, int16_t bottom);
