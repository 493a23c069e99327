#include "frontends/words_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frame/screen_words_record.h"

bool words_to_file(WordsRecord& words, const std::string& path, std::function<bool()> view_shown,
                   std::function<void()> lost, std::string& reason) {
  std::FILE* file = path == "-" ? stdout : std::fopen(path.c_str(), "w");
  if (!file) {
    reason = std::strerror(errno);
    return false;
  }
  // Flushed at every change, so that a reader follows the run as it goes; the
  // file stays open until the process ends, which flushes it once more.
  screen_words_start(words, screen_words_to(words, [file, lost = std::move(lost), failed = false](const std::string& text) mutable {
                       const bool kept = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                                         std::fflush(file) == 0;
                       if (!kept && !failed && lost) lost();
                       failed = failed || !kept;
                     }),
                     std::move(view_shown));
  return true;
}
