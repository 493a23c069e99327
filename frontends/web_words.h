#pragma once
// The screen in words on the page (web_words.cpp): the module says when they may
// read otherwise, and the page asks for them when it has a turn.

// Starts the words, after the frame's install.
void web_words_start();
