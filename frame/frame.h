#pragma once
// The frame around the emulated screen: one module for the window and the page.
//
// The frame acts on the program only as a user could: it types keys the program
// takes and writes files the program reads. Everything else it does is beside
// the screen (the view, the strip under the screen, its own keys).
//
//   frame_install()          after the backend's install (it resets the machine):
//                            the frame's keys (frame_rules().frame_keys, F12 for
//                            the view) are taken before the program sees them.
//   frame_keys()             the table of frame keys; add(key word, action) joins
//                            another (a lesson's Next and Back, a command line).
//                            A backend offers every pressed key to it through
//                            machine_press_key; a key in it never reaches the program.
//   frame_type_keys(keys)    keys for the program, handed over one at a time as the
//   frame_type_script(text)  program asks for keys, none lost (keys the user types
//                            meanwhile wait behind them). A script is all typed or,
//                            when wrong, none of it; its shots are skipped. A frame
//                            key among them acts at once and is not typed.
//   frame_write_file(n, b)   writes a file the program then reads (I, O, R), as
//                            safely as the program writes its own.
//   frame_strip(text)        the frame's text in the strip under the screen, above
//                            the program's note; '\n' ends a line and the strip
//                            grows to hold them; empty leaves only the note.
//   frame_show_view(shown)   the wavelet view beside the screen.
//
// The numbers of the frame (how long a note stays, the gap, the shape, picture
// names and scales, ...) are in frame_rules.h, the one place both front ends read.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/file_status.h"
#include "frame/frame_keys.h"
#include "frame/frame_rules.h"
#include "platform/key_script.h"

void frame_install();
FrameKeys& frame_keys();

void frame_type_keys(std::span<const uint16_t> keys);
// False, with `error` set, when the script is wrong; nothing is typed then.
bool frame_type_script(std::string_view script, ScriptError& error);

FileStatus frame_write_file(const std::string& name, std::string_view bytes);

void frame_strip(const std::string& text);

void frame_show_view(bool shown);
bool frame_view_shown();
