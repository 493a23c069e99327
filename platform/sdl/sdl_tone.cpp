#include "platform/sdl/sdl_tone.h"

#include <algorithm>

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
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unavailable_ = true;
    return false;
  }
  rate_ = have.freq;
  origin_ = std::chrono::steady_clock::now();
  overran_ = 0;
  cursor_ = 0;
  playing_hz_ = 0;
  head_ = tail_ = 0;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int64_t SdlTone::now_in_samples() const {
  using namespace std::chrono;
  return (duration_cast<microseconds>(steady_clock::now() - origin_).count() - overran_) * rate_ / 1000000;
}

void SdlTone::pause_begins(std::chrono::milliseconds length) {
  if (device_) held_until_ = now_in_samples() + length.count() * rate_ / 1000;
}

void SdlTone::pause_ended(std::chrono::steady_clock::duration overran) {
  overran_ += std::chrono::duration_cast<std::chrono::microseconds>(overran).count();
  held_until_ = no_pause;
}

// A tone lasts as long as the program held it in its own time, in samples,
// however late a loaded machine runs the sound thread (a tone that stopped by
// the clock before its samples were asked for would be cut short) or wakes the
// program from a pause (the tone would sound on meanwhile).
void SdlTone::change(uint16_t hz) {
  if (hz == hz_) return;
  if (device_) {
    const Change next{now_in_samples(), hz};
    const uint32_t head = head_.load(std::memory_order_relaxed);
    // Full only when the sound thread has stood still for dozens of tones; the
    // change is then left for the program's next one.
    if (head - tail_.load(std::memory_order_acquire) == ring_size) return;
    ring_[head % ring_size] = next;
    head_.store(head + 1, std::memory_order_release);
  }
  hz_ = hz;
}

// In the sound thread: the next change, if there is one due before that sample.
bool SdlTone::next_change(int64_t before, Change& change) {
  const uint32_t tail = tail_.load(std::memory_order_relaxed);
  if (tail == head_.load(std::memory_order_acquire) || ring_[tail % ring_size].at > before) return false;
  change = ring_[tail % ring_size];
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

void SdlTone::start(uint16_t hz) {
  open_device();
  change(hz);
}

void SdlTone::stop() { change(0); }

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
  // In silence the samples stand a buffer behind the program's time, so that a
  // tone's end is known before its samples are made; with nothing to play they
  // catch up to there.
  if (tone.playing_hz_ == 0) {
    const int64_t behind = tone.now_in_samples() - count;
    const bool waiting = tone.tail_.load(std::memory_order_relaxed) != tone.head_.load(std::memory_order_acquire);
    tone.cursor_ = waiting ? std::min(tone.cursor_, behind) : behind;
  }
  const int64_t held_until = tone.held_until_;
  // What the program does right after an overrun pause belongs to its end.
  const int64_t after_pause = tone.rate_ / 500;
  for (int i = 0; i < count; ++i) {
    for (Change next; tone.next_change(tone.cursor_ + (tone.stood_still_ ? after_pause : 0), next);) {
      // A tone asked for before its samples starts here, and keeps its length.
      if (tone.playing_hz_ == 0) {
        tone.cursor_ = next.at;
        tone.phase_ = 0;
      }
      tone.playing_hz_ = next.hz;
    }
    // Past the end of the program's pause its time stands still, and so does
    // the tone, silent, until the program goes on.
    if (tone.playing_hz_ != 0 && tone.cursor_ >= held_until) {
      samples[i] = 0;
      tone.stood_still_ = true;
      continue;
    }
    tone.stood_still_ = false;
    ++tone.cursor_;
    if (tone.playing_hz_ == 0) {
      samples[i] = 0;
      continue;
    }
    samples[i] = tone.phase_ < 0.5 ? amplitude : -amplitude;
    tone.phase_ += static_cast<double>(tone.playing_hz_) / tone.rate_;
    if (tone.phase_ >= 1) tone.phase_ -= 1;
  }
}
