// The page's program: argv[1] names the adapter, argv[2] (may be empty) is a key
// script the page types after the start, from the address's #keys=; argv[3]
// "view" starts with the wavelet view shown, as it was before a restart; argv[4]
// (may be empty) is the file the page wrote a lesson's text to, argv[5] how many
// of its steps to type and argv[6] the files it wrote before a Back (see
// web_lesson.h).
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "program/program.h"
#include "files/import_formats.h"
#include "files/safe_write.h"
#include "frame/frame.h"
#include "frame/script_file.h"
#include "frame/page_layout.h"
#include "lab/lab_command.h"
#include "frontends/view_hook.h"
#include "frontends/web_lesson.h"
#include "frontends/web_words.h"
#include "frame/screen_words_record.h"
#include "lesson/lesson_file.h"
#include "platform/adapter_names.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_storage.h"

// The upload turns other programs' files (text columns, WAV, .npy) into signal
// files, as wavedemo-import does: the signal file's text, or "!" and why the
// file was refused. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_import(const char* bytes, int size, int column) {
  static std::string result;
  ImportOptions options;
  options.column = column;
  SignalFileData data;
  std::string error;
  const std::string_view file(bytes, static_cast<std::size_t>(size));
  result = import_signal(file, options, data, error) ? format_signal_file(data) : "!" + error;
  return result.c_str();
}

// Where the page shows the screen and the view in a space of device pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_layout(int area_w, int area_h, double ratio, int frame_w, int frame_h,
                                                       int view) {
  static std::string result;
  result = page_layout_json(page_layout(area_w, area_h, ratio, frame_w, frame_h, view != 0));
  return result.c_str();
}

// A lab command from the page's controls, run as the LAB> line runs it once the
// program waits for its next command (its files are stored by awaiting the
// browser, which only the program's own calls may do); the page then wakes it.
// Returns 0 when the command does not read, which the strip then says.
Frame& page_frame() {
  static Frame frame;
  return frame;
}

extern "C" EMSCRIPTEN_KEEPALIVE int web_lab(const char* command) {
  LabError error;
  if (!parse_lab_command(command, error)) {
    frame_strip("LAB> " + (error.column > 0 ? "COLUMN " + std::to_string(error.column) + ": " : std::string()) +
                error.message);
    return 0;
  }
  frame_run_lab_next(page_frame(), command);
  return 1;
}

// A link whose files the page refuses types none of its keys either; they were
// queued at the start, before the page could read the files' names.
extern "C" EMSCRIPTEN_KEEPALIVE void web_forget_link_keys() { page_frame().runner.scripts.clear(); }

// A click or a touch on the view at its pixel (x, y) of a view width by height:
// the frame's (on the map it sets the angles); the page then wakes the program.
extern "C" EMSCRIPTEN_KEEPALIVE void web_view_click(int x, int y, int width, int height) {
  machine_click_view(x, y, width, height);
}

int main(int argc, char** argv) {
  const std::optional<int16_t> adapter = adapter_from_name(argc > 1 ? argv[1] : "");
  web_install(adapter.value_or(frame_rules().adapters.front().adapter), frame_rules().setup, frame_rules_json());
  Frame& frame = page_frame();
  frame_install(frame);
  web_keeper_asks_page(frame);
  web_words_start(frame);
  if (argc > 3 && std::string_view(argv[3]) == "view") frame_show_view(true);
  if (argc > 2) {
    // Shots are for wavedemo-play; the page has its own "Save picture".
    // A link is someone else's: its files go through the keeper.
    if (const std::optional<ScriptError> error = frame_type_script(frame, argv[2], {}, {1, 1, true}))
      web_report_script_error(error->line, error->column, error->message);
  }
  // Emscripten starts with a umask of 0777, which would make every new file
  // unreadable; a login shell's is 022.
  umask(022);
  if (!web_open_storage()) return 1;
  set_write_keeper(web_store_file);
  if (argc > 5 && *argv[4]) {
    std::string text;
    // The page wrote it a moment ago: it cannot fail to be read.
    read_script_file(argv[4], text, lesson_size_limit);
    std::remove(argv[4]);
    web_lesson_open(frame, text, static_cast<std::size_t>(std::max(1, std::atoi(argv[5]))), argc > 6 ? argv[6] : "");
  }
  const HideableWaveletView view = hideable_wavelet_view(web_view_shown, &frame.view_settings);
  web_on_view_shown(view.now_shown);
  machine_exit(program_main(screen_words_watch(frame.words, frame_watch(frame, view.watch))));
}
