#pragma once
// The screen's words as a run goes on, for whoever asks: the page, a file that
// wavedemo-play or the window writes. The record is the frame's (`frame.words`);
// nothing is kept until a front end starts it, and nothing is worked out until
// it asks.
//
//   screen_words_start(words, changed, view_shown)  after the backend's install (which
//        resets the machine): watches the screen's texts, the view's and the
//        notes. `changed` runs whenever the screen may read otherwise: after each
//        command, and inside a command after each key the line editor took.
//        `view_shown` says whether the wavelet view beside the screen is shown.
//   screen_words_watch(words, inner)  the watch for program_main: `inner`'s,
//        then `changed`.
//   screen_words_take(words)  the screen in words now, and what changed since
//        the last take.
#include <cstdint>
#include <functional>
#include <string>

#include "frame/screen_texts.h"
#include "frame/screen_words.h"
#include "state/app_state.h"

struct WordsRecord {
  ScreenTexts screen, view;
  std::string note;
  uint64_t note_keys = 0;  // the keys taken when the note was given
  uint64_t notes = 0, notes_said = 0;
  const AppState* app = nullptr;
  std::function<void()> changed;
  std::function<bool()> view_shown;
  ScreenWords said_from;  // the words the last take handed out
};

void screen_words_start(WordsRecord& words, std::function<void()> changed, std::function<bool()> view_shown);
std::function<void(const AppState&)> screen_words_watch(WordsRecord& words,
                                                        std::function<void(const AppState&)> inner);

struct WordsTaken {
  ScreenWords words;
  std::string said;
};
WordsTaken screen_words_take(WordsRecord& words);

// A `changed` for screen_words_start that hands `write` the words each time they
// read otherwise: a line "said: WHAT CHANGED" (when something was said), the
// words, an empty line.
std::function<void()> screen_words_to(WordsRecord& words, std::function<void(const std::string&)> write);
