// Opens graphics on the detected adapter and sets the screen layout from its column.
#include "display/screen_setup.h"

#include <cstdio>
#include <string>

#include "platform/graphics.h"

namespace {

// The adapters that have a layout, in the order of the columns below.
constexpr int16_t layout_adapters[] = {adapter_cga, adapter_ega_mono, adapter_hercules, adapter_vga};

//                                       CGA  EGA mono  Hercules  VGA
constexpr int16_t panel_rows[8][4] = {{-1, -1, -1, -1},
                                      {7, 13, 13, 18},
                                      {15, 27, 27, 37},
                                      {23, 41, 41, 56},
                                      {31, 55, 55, 76},
                                      {39, 69, 69, 95},
                                      {47, 83, 83, 115},
                                      {55, 97, 97, 134}};

struct LayoutRow {
  int16_t ScreenLayout::*field;
  int16_t value[4];
};
constexpr LayoutRow layout_rows[] = {
    {&ScreenLayout::band_height, {66, 116, 116, 160}},
    {&ScreenLayout::band_extent, {65, 115, 115, 159}},
    {&ScreenLayout::plot_margin, {21, 33, 33, 43}},
    {&ScreenLayout::cell_height, {9, 15, 15, 20}},
    {&ScreenLayout::text_height, {8, 14, 14, 19}},
    {&ScreenLayout::arrow_length, {7, 13, 13, 18}},
    {&ScreenLayout::barb_a, {1, 3, 3, 5}},
    {&ScreenLayout::barb_b, {3, 6, 6, 8}},
    {&ScreenLayout::barb_c, {4, 7, 7, 9}},
    {&ScreenLayout::barb_d, {6, 10, 10, 13}},
    {&ScreenLayout::char_mult_y, {1, 175, 174, 24}},
    {&ScreenLayout::char_div_y, {1, 100, 100, 10}},
    {&ScreenLayout::page_rows, {23, 41, 41, 58}},
    {&ScreenLayout::bottom_margin, {2, 2, 0, 0}},
};

// Our own code for an adapter without a layout; any negative code ends the start-up.
constexpr int16_t no_layout_for_adapter = -64;

int layout_column(int16_t adapter) {
  for (int c = 0; c < 4; ++c)
    if (layout_adapters[c] == adapter) return c;
  return -1;
}

void set_layout(ScreenLayout& layout, int column) {
  for (int r = 0; r < 8; ++r) layout.panel_row[r] = panel_rows[r][column];
  for (const LayoutRow& row : layout_rows) layout.*row.field = row.value[column];
}

// The message goes to standard output after an empty line; when standard output
// cannot take it (closed, a full device), the reason still reaches standard error.
void say_graphics_failure(const std::string& message) {
  std::printf("\n%s\n", message.c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

int16_t graphics_setup(ScreenLayout& layout) {
  int16_t driver = 0, mode = 0;
  detectgraph(&driver, &mode);
  // Without a layout every band and text row would collapse to nothing.
  const int column = layout_column(driver);
  if (column < 0) {
    say_graphics_failure("No screen layout for graphics adapter " + std::to_string(driver) +
                         " (CGA, EGA monochrome, Hercules or VGA needed)");
    return no_layout_for_adapter;
  }
  initgraph(&driver, &mode, "");
  const int16_t result = graphresult();
  if (result != graphics_ok) {
    say_graphics_failure(grapherrormsg(result));
    return result;
  }
  set_layout(layout, column);
  layout.max_y = getmaxy();
  if (driver == adapter_hercules) setviewport(40, 0, 679, 347, 1);
  select_panel_text_style(layout);
  return 0;
}

void graphics_shutdown() { closegraph(); }

void select_panel_text_style(const ScreenLayout& layout) {
  settextstyle(font_small, direction_horizontal, size_user);
  setusercharsize(7, 6, layout.char_mult_y, layout.char_div_y);
}
