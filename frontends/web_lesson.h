#pragma once
// A lesson on the page: the page hands the module the lesson's text and how many
// of its steps to type; the module reads it with the reader every front end uses,
// brings its files into the page's storage (asking before it replaces one of the
// user's), types the steps and tells the page each step's text. Next and Back are
// the frame's keys, which the page's buttons press; Back asks the page to start
// the demonstration again with the steps before.
#include <cstddef>
#include <string>

#include "frame/frame.h"

// After the storage is open.
// The page is asked before someone else's file (a lesson's, a link's) replaces
// one of the user's.
void web_keeper_asks_page(Frame& frame);

// Its files, and what its lab commands write, go through the frame's keeper,
// which asks the page before a file of the user's is replaced. Its steps are
// queued for the frame's runner, which types them once the program asks for keys.
// `own`: the files the lesson wrote before Back started the page again, as
// keeper_own_files_text gave them.
void web_lesson_open(Frame& frame, const std::string& text, std::size_t steps, const std::string& own);
