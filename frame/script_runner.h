#pragma once
// The one script runner: every key a script, a link, a lesson or the LAB> line
// types reaches the program through it, in every front end.
//
// Scripts wait in a queue as text and are read step by step as the program asks
// for keys, so a long one costs its text and no more. A key goes to the program,
// one at a time, none lost; a frame key (F12, F2, a lesson's Next) acts as when
// it is pressed and never reaches the program; a shot goes to the front end's
// hook; a lab command runs when the program waits for its next command, once
// every key before it has been taken, and types its own keys first. A lab
// command met while the program is inside a command (an entry being typed) is
// refused, as the lab refuses it, and the script goes on.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_script.h"

// Where a script comes from: its place in its file, for messages, and whether it
// is someone else's (a lesson's, a link's), whose files the keeper guards.
struct ScriptSource {
  int line = 1, column = 1;
  bool foreign = false;
};

struct ScriptRunner {
  struct Script {
    // Its own text, or one borrowed (`text` empty), which must outlive the run.
    Script(std::string own, std::string_view borrowed, std::function<void()> then_, ScriptSource source_)
        : text(std::move(own)),
          reader(text.empty() ? borrowed : std::string_view(text)),
          then(std::move(then_)),
          source(source_) {}
    std::string text;
    KeyScriptReader reader;
    std::function<void()> then;  // once its last step is handed over and the program asks for more
    ScriptSource source;
  };
  struct LabNext {
    std::string command;
    bool foreign = false;
  };
  std::deque<std::unique_ptr<Script>> scripts;
  std::deque<LabNext> lab_next;  // the LAB> line's commands, ahead of every script
  // A name someone else's script types into a field whose command writes (O, W):
  // the keeper has its say before the Enter that would write it.
  struct Writing {
    bool typing = false;
    std::string name;
    std::string written;  // the path the last one wrote, taken as the script's own once written
  } writing;
  bool typing_foreign = false;   // a foreign script's key is being pressed
  bool paused = false;           // until the user's next key, which goes on (and is taken)
};

struct Frame;
// Makes the runner the machine's feeder (frame_install does).
void frame_install_runner(Frame& frame);

// Checks a whole script: its key names, its shots' names and every lab command;
// for someone else's script also the names its lab commands write. The first
// error, placed in the script, or nullopt.
std::optional<ScriptError> check_script(std::string_view script, bool foreign = false);
