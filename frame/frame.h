#pragma once
// The frame around the emulated screen, one for every front end: the window, the
// page, wavedemo-play's scripts and lessons.
//
// The frame acts on the program only as a user could: it types keys the program
// takes and writes files the program reads. Everything else it does is beside
// the screen (the view, the strip under the screen, its own keys).
//
// A front end makes one Frame, installs it on the machine once the backend is
// installed (which resets the machine) and gives program_main its watch:
//
//   frame_install(frame)        the frame's keys (frame_rules().frame_keys: F12 the
//                               view, F2 the LAB> line, F3 the view's page while
//                               it is shown) taken before the program sees them,
//                               and a click on the view; the runner feeds the
//                               program.
//   frame.keys.add(key, act)    another frame key (a lesson's Next and Back).
//   frame_watch(frame, view)    the watch for program_main: keeps the state between
//                               commands for the lab and shows it to `view`.
//   frame_type_script(f, text)  a script, checked whole (nothing typed when it is
//                               wrong), then typed by the runner (script_runner.h).
//   frame_strip(text)           the frame's text in the strip under the screen.
//   frame_show_view(shown)      the wavelet view beside the screen; F3 turns its
//                               page while it is shown, a click on its map sets
//                               the current side's angles (frame_click_view).
//
// `frame.keeper` (file_keeper.h) guards what someone else's script (a lesson's, a
// link's) writes; the front end says how to ask before a user's file is replaced.
//
// The front end's hooks: `shot` for {shot NAME} (wavedemo-play saves it, the window
// and the page have their own Save picture), `lab_ran` after every lab command
// with what it did or why not, `kept` when the keeper kept a user's file, `waits`
// whenever the program waits for a key.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frame/file_keeper.h"
#include "frame/frame_keys.h"
#include "frame/frame_rules.h"
#include "frame/lab_line.h"
#include "frame/screen_words_record.h"
#include "frame/script_runner.h"
#include "lab/lab_run.h"
#include "platform/key_script.h"
#include "state/app_state.h"
#include "waveview/wavelet_view.h"

struct FrameHooks {
  std::function<void(const ScriptStep& shot)> shot;
  // The step is the script's, placed in its file; the LAB> line's has line 0.
  std::function<void(const ScriptStep& step, const LabOutcome& outcome)> lab_ran;
  // A file of the user's that someone else's lab command would have replaced.
  std::function<void(const ScriptStep& step, const KeeperRefusal& refusal)> kept;
  // The program waits for its next key, its screen drawn (a lesson checks a goal).
  std::function<void()> waits;
};

struct Frame {
  FrameKeys keys;
  ScriptRunner runner;
  FileKeeper keeper;
  LabLine lab_line;
  ViewSettings view_settings;  // what the lab changes in the view; the view reads it at every draw
  const AppState* waiting = nullptr;  // the state between commands, once the program waits
  std::function<void(const AppState&)> view;
  FrameHooks hooks;
  WordsRecord words;  // the screen in words, once a front end starts them
};

void frame_install(Frame& frame);

std::function<void(const AppState&)> frame_watch(Frame& frame, std::function<void(const AppState&)> view);

// Queues a script for the runner. A wrong one is refused whole, with where.
// `source` places the text in its file (a lesson's keys line), for the hooks, and
// says whether it is someone else's; `then` runs once its last step is handed
// over and the program asks for its next key: the screen is then the one the
// script leaves.
std::optional<ScriptError> frame_type_script(Frame& frame, std::string script, std::function<void()> then = {},
                                             ScriptSource source = {});
// The same for a text that outlives the run (a lesson's), which is not copied.
std::optional<ScriptError> frame_type_script_text(Frame& frame, std::string_view script,
                                                  std::function<void()> then = {}, ScriptSource source = {});
// A lab command, to run ahead of any queued script (the LAB> line's, the page's).
void frame_run_lab_next(Frame& frame, std::string command, bool foreign = false);

// A key as the user presses it: while the runner is paused (frame.runner.paused,
// which a front end sets to stop a script until the user has read the strip) the
// key that goes on; else the LAB> line's while it is open, else a frame key's;
// false when it is the program's.
bool frame_press(Frame& frame, uint16_t key, bool repeat);

// The view's next page (F3 while the view is shown), drawn at once.
void frame_turn_view_page(Frame& frame);
// A click on the shown view's pixel (x, y): on the map, the angles it picks
// (map_pick) for the current side, through the lab's angles command.
void frame_click_view(Frame& frame, int x, int y, int width, int height);

void frame_strip(const std::string& text);
void frame_show_view(bool shown);
bool frame_view_shown();
