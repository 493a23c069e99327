/*
 * Switches the current fill to empty for one bar, then back to solid white.
 */
#include "display/clear_area.h"

#include "platform/graphics.h"

void clear_area(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  setfillstyle(fill_empty, 0);
  bar(left, top, right, bottom);
  setfillstyle(fill_solid, colour_white);
}
