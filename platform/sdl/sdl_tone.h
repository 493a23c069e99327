#pragma once
// The speaker: a square wave through SDL's audio. Without a sound device the
// tone is silent and nothing else changes.
#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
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
  // Around a pause of the program's: a tone sounds for the pause's length, not
  // for the time a loaded machine takes to wake the program after it.
  void pause_begins(std::chrono::milliseconds length);
  void pause_ended(std::chrono::steady_clock::duration overran);

 private:
  // A change of the tone at a moment of the program's, in samples since the
  // device was opened.
  struct Change {
    int64_t at;
    uint16_t hz;  // 0: silent
  };

  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;  // no sound this run: stay silent without asking again
  int rate_ = 0;
  uint16_t hz_ = 0;  // the program's tone; 0: silent

  // Changes pass to the sound thread without a lock, which that thread may hold
  // for long on a loaded machine: a tone would last as long as its end waited.
  // The program writes head_, the sound thread tail_.
  static constexpr uint32_t ring_size = 64;
  std::array<Change, ring_size> ring_{};
  std::atomic<uint32_t> head_{0}, tail_{0};

  std::chrono::steady_clock::time_point origin_;
  // The program's time is the clock's, less what its pauses overran; a tone
  // sounds up to the end of the pause the program is in.
  std::atomic<int64_t> overran_{0};  // microseconds
  std::atomic<int64_t> held_until_{no_pause};
  static constexpr int64_t no_pause = INT64_MAX;
  // The sound thread's own: where in the program's time its next sample stands.
  int64_t cursor_ = 0;
  bool stood_still_ = false;  // at the end of a pause, which the program overran
  uint16_t playing_hz_ = 0;
  double phase_ = 0;  // fraction of the current period

  bool open_device();
  int64_t now_in_samples() const;
  void change(uint16_t hz);
  bool next_change(int64_t before, Change& change);
  static void SDLCALL fill(void* self, Uint8* stream, int len);
};
