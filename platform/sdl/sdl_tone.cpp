/*
 * Plays a square wave whose samples are computed in an audio callback, from the pitch and phase
 * that the other calls share with it. The first tone opens the device; a stop leaves it running on
 * silence, and only a release closes it. With the device open, the pitch changes under its lock,
 * so that the callback never works on a half-made change.
 */
#include "platform/sdl/sdl_tone.h"

#include "platform/sdl/quiet_stderr.h"

namespace {

constexpr Sint16 amplitude = 6000;

}  // namespace

bool SdlTone::open_device() {
  if (device_) return true;
  if (unavailable_) return false;
  // Its own subsystem, so that a missing sound system leaves the window working;
  // the sound libraries' complaints about a missing device are not the user's concern.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // short, so that a 50 ms beep starts at once
  want.callback = &SdlTone::fill;
  want.userdata = this;
  // Only the rate may differ from what was asked, so the callback can count on 16-bit mono.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unavailable_ = true;
    return false;
  }
  rate_ = have.freq;
  return true;
}

void SdlTone::start(uint16_t hz) {
  if (!open_device()) {
    hz_ = hz;
    return;
  }
  SDL_LockAudioDevice(device_);
  // A change of pitch without silence between keeps the phase, so the wave runs on unbroken.
  if (hz_ == 0) phase_ = 0;
  hz_ = hz;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlTone::stop() {
  if (!device_) {
    hz_ = 0;
    return;
  }
  SDL_LockAudioDevice(device_);
  hz_ = 0;
  SDL_UnlockAudioDevice(device_);
}

void SdlTone::release() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void SDLCALL SdlTone::fill(void* self, Uint8* stream, int len) {
  SdlTone& tone = *static_cast<SdlTone*>(self);
  Sint16* samples = reinterpret_cast<Sint16*>(stream);
  const int count = len / static_cast<int>(sizeof(Sint16));
  if (tone.hz_ == 0) {
    SDL_memset(stream, 0, static_cast<std::size_t>(len));
    return;
  }
  // The part of a period one sample covers: 441 Hz at 44100 gives 0.01, about 50 samples high,
  // then 50 low.
  const double step = static_cast<double>(tone.hz_) / tone.rate_;
  for (int i = 0; i < count; ++i) {
    samples[i] = tone.phase_ < 0.5 ? amplitude : -amplitude;
    tone.phase_ += step;
    if (tone.phase_ >= 1) tone.phase_ -= 1;
  }
}
