#pragma once
// The screen in words on the page (web_words.cpp): the module says when they may
// read otherwise, and the page asks for them when it has a turn.

#include "frame/frame.h"

// Starts the frame's words, after its install.
void web_words_start(Frame& frame);
