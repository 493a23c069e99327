#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 8-bit grey PNG files, `width` bytes a row.
bool write_grey_png(const std::string& path, const uint8_t* grey, int width, int height);
// The machine's screen, one colour index a pixel, black or white; each pixel
// becomes `scale` by `scale` pixels of the picture, for crisp slides. For print
// the two levels swap: dark ink on white paper.
enum class ScreenInk { screen, print };
bool write_screen_png(const std::string& path, const uint8_t* pixels, int width, int height, int scale = 1,
                      ScreenInk ink = ScreenInk::screen);
bool read_grey_png(const std::string& path, std::vector<uint8_t>& grey, int& width, int& height);
