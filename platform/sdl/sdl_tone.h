#pragma once
// The speaker: a square wave through SDL's audio. Without a sound device the
// tone is silent and nothing else changes.
#include <SDL.h>

#include <cstdint>

class SdlTone {
 public:
  void start(uint16_t hz);
  void stop();
  bool sounding() const { return hz_ != 0; }
  // Gives the device back while the program idles, so that an idle program
  // costs the sound system nothing; the next tone opens it again.
  void release();
  bool holding_device() const { return device_ != 0; }

 private:
  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;  // no sound this run: stay silent without asking again
  int rate_ = 0;
  uint16_t hz_ = 0;  // 0: silent
  double phase_ = 0;  // fraction of the current period

  bool open_device();
  static void SDLCALL fill(void* self, Uint8* stream, int len);
};
