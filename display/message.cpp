#include <cstring>

#include "display/clear_area.h"
#include "display/line_editor.h"
#include "display/screen_setup.h"
#include "platform/graphics.h"

// Fields and messages have a pitch of 8 pixels per character, whatever the font.
void show_message(const ScreenLayout& layout, int16_t x, int16_t y, const char* text) {
  const int16_t length = static_cast<int16_t>(std::strlen(text));
  if (length > 0) {
    clear_area(x, static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 8 * length - 1),
               static_cast<int16_t>(y + layout.text_height));
  }
  outtextxy(x, y, text);
}

void beep() {
  sound(500);
  delay(50);
  nosound();
}
