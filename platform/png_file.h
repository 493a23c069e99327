#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 8-bit grey PNG files, `width` bytes a row.
bool write_grey_png(const std::string& path, const uint8_t* grey, int width, int height);
// The machine's screen or the view, one value 0..15 a pixel, each shown as its
// grey (platform/grey_levels.h) in `scale` by `scale` pixels, for crisp slides.
// For print the greys run the other way: dark ink on white paper.
enum class ScreenInk { screen, print };
bool write_screen_png(const std::string& path, const uint8_t* pixels, int width, int height, int scale = 1,
                      ScreenInk ink = ScreenInk::screen);
bool read_grey_png(const std::string& path, std::vector<uint8_t>& grey, int& width, int& height);
