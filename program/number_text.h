#pragma once
#include <cstdint>

// A typed value read as a number: leading blanks, an optional sign, digits with an
// optional decimal point, an optional exponent; the longest prefix that forms such
// a number counts and the rest is ignored; 0.0 when the text begins with none.
// Only decimal forms are numbers here, so NAN, INF and hexadecimal read as 0.
double read_decimal(const char* text);
// Leading blanks, an optional sign, decimal digits; 0 when there are none.
int16_t read_integer(const char* text);
