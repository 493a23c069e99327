/*
 * Ties the machine's text watches to a record and works out the words from it on request.
 * screen_words_start hooks up the watches, screen_words_watch supplies the state after a command,
 * and screen_words_take needs that state: before the first command it returns nothing.
 */
#include "frame/screen_words_record.h"

#include "platform/machine.h"


void screen_words_start(WordsRecord& r, std::function<void()> changed, std::function<bool()> view_shown) {
  // The record is reset before the watches are made. They keep references into it, so it must stay
  // at its address while they are in use.
  r = WordsRecord{};
  r.changed = std::move(changed);
  r.view_shown = std::move(view_shown);
  ScreenTextWatch screen = r.screen.watch();
  screen.noted = [&w = r](const char* text) {
    w.note = text;
    w.note_keys = machine().keys_taken;
    ++w.notes;
  };
  machine_watch_texts(std::move(screen));
  // The view is drawn whole after a clear of its own, so each draw starts afresh.
  machine_watch_target_texts(r.view.watch());
  machine_before_getch([&w = r] {
    if (w.app && w.changed) w.changed();
  });
}

std::function<void(const AppState&)> screen_words_watch(WordsRecord& r,
                                                        std::function<void(const AppState&)> inner) {
  return [&r, inner = std::move(inner)](const AppState& app) {
    if (inner) inner(app);
    // Only the address is kept, so the state must live as long as words are taken. It is set
    // before `changed`, which may take them at once.
    r.app = &app;
    if (r.changed) r.changed();
  };
}

WordsTaken screen_words_take(WordsRecord& r) {
  if (!r.app) return {};
  const Machine& m = machine();
  ScreenSeen seen;
  seen.texts = r.screen.shown();
  seen.lit = screen_pixel_lit;
  seen.origin_x = m.origin_x;
  seen.origin_y = m.origin_y;
  // A note stays until a key is taken after it.
  if (r.note_keys == m.keys_taken) seen.note = r.note;
  seen.strip = m.strip_text;
  seen.view_shown = r.view_shown && r.view_shown();
  // Every pixel counts as lit here, so the view's texts go only by clears and later texts.
  if (seen.view_shown) seen.view = r.view.shown([](int, int) { return true; });
  WordsTaken taken{describe_screen(seen, *r.app), {}};
  taken.said = words_said(r.said_from, taken.words, r.notes != r.notes_said);
  // Each take moves the starting point, so the next one reports only what changed since this one,
  // whoever asked.
  r.notes_said = r.notes;
  r.said_from = taken.words;
  return taken;
}

std::function<void()> screen_words_to(WordsRecord& words, std::function<void(const std::string&)> write) {
  return [&words, write = std::move(write), last = std::string()]() mutable {
    const WordsTaken taken = screen_words_take(words);
    const std::string text = words_text(taken.words);
    if (text == last) return;
    last = text;
    write((taken.said.empty() ? "" : "said: " + taken.said + "\n") + text + "\n");
  };
}
