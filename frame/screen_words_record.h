#pragma once
// The screen's words as a run goes on, for whoever asks: the page, a file that
// wavedemo-play or the window writes. Nothing is kept until a front end starts
// it, and nothing is worked out until it asks.
//
//   screen_words_start(changed, view_shown)  after the backend's install (which
//        resets the machine): watches the screen's texts, the view's and the
//        notes. `changed` runs whenever the screen may read otherwise: after each
//        command, and inside a command after each key the line editor took.
//        `view_shown` says whether the wavelet view beside the screen is shown.
//   screen_words_watch(inner)  the watch for program_main: `inner`'s, then
//        `changed`.
//   screen_words_take()  the screen in words now, and what changed since the last
//        take.
#include <functional>
#include <string>

#include "frame/screen_words.h"
#include "state/app_state.h"

void screen_words_start(std::function<void()> changed, std::function<bool()> view_shown);
std::function<void(const AppState&)> screen_words_watch(std::function<void(const AppState&)> inner);

struct WordsTaken {
  ScreenWords words;
  std::string said;
};
WordsTaken screen_words_take();

// The frame's text in the strip under the screen, as the words tell it.
void screen_words_strip(const std::string& text);

// A `changed` for screen_words_start that hands `write` the words each time they
// read otherwise: a line "said: WHAT CHANGED" (when something was said), the
// words, an empty line.
std::function<void()> screen_words_to(std::function<void(const std::string&)> write);
