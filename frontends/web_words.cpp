#include "frontends/web_words.h"

#include <emscripten.h>

#include <string>

#include "frame/screen_words_record.h"
#include "platform/machine.h"
#include "platform/web/web_backend.h"

namespace {

// Only a nudge: working the words out is left to the page's next turn, so that a
// link of many keys costs one description a turn, not one a key.
EM_JS(void, page_words_changed, (), { Module.page.wordsChanged(); });

// The page's frame's words, which the page's calls read.
WordsRecord* page_words = nullptr;

}  // namespace

void web_words_start(Frame& frame) {
  page_words = &frame.words;
  screen_words_start(frame.words, page_words_changed, web_view_shown);
  // The view is drawn when it is shown too, between commands: its figures change then.
  ScreenTextWatch view;
  view.cleared = [](const ClipRect&) { page_words_changed(); };
  machine_watch_target_texts(std::move(view));
}

// The screen in words now and what changed since the page last asked, as JSON;
// the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_words() {
  static std::string result;
  const WordsTaken taken = page_words ? screen_words_take(*page_words) : WordsTaken{};
  result = words_json(taken.words, taken.said);
  return result.c_str();
}
