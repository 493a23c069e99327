#pragma once
// The screen in words, written to a file (or standard output) as a run goes on,
// for a terminal user with a braille display and for tests: wavedemo-play's and
// the window's --words FILE.
#include <functional>
#include <string>

#include "frame/screen_words_record.h"

// Opens `path` ("-" for standard output) and starts the words there, after the
// backend's install; `view_shown` says whether the wavelet view is drawn. `lost`
// runs once if a write fails. False, with `reason`, when the file cannot be opened.
bool words_to_file(WordsRecord& words, const std::string& path, std::function<bool()> view_shown,
                   std::function<void()> lost, std::string& reason);
