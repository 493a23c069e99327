// The PC speaker and the delay, both on the backend's clock, and the note that
// goes with a refusal's beep.
#include "platform/graphics.h"
#include "platform/machine.h"

void sound(uint16_t hertz) { machine().backend->tone_on(hertz); }

void nosound() { machine().backend->tone_off(); }

void note(const char* text) {
  machine().backend->note(text);
  machine_noted(text);
}

void delay(uint16_t milliseconds) {
  // What was drawn before a pause is meant to be seen during it.
  machine_present();
  machine().backend->wait_ms(milliseconds);
}
