/*
 * Writes the framebuffer as a PNG under the first unused picture name, returning any failure as
 * text after printing it.
 */
#include "platform/sdl/screen_shot.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/png_file.h"

namespace {

std::string failed(const std::string& text) {
  std::fprintf(stderr, "wavedemo: %s\n", text.c_str());
  return text;
}

}  // namespace

std::string save_screen_shot(const Framebuffer& frame, int scale, const FrameSetup& names) {
  // With names 1 and 2 taken, 3 is written; if that write fails, 4 is not tried.
  for (int n = 1; n <= names.picture_names; ++n) {
    const std::string name = names.picture_name(n);
    std::error_code error;
    // An error while checking counts as not existing, so the write is attempted and reports the
    // trouble.
    if (std::filesystem::exists(name, error)) continue;
    // Beyond a file-size limit the write fails instead of the signal ending the program.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Cleared so that an older error is not given as the reason; read back before signal can
    // change it.
    errno = 0;
    const bool saved = write_screen_png(name, frame.pixels, frame.width, frame.height, scale);
    const int reason = errno;
    if (previous != SIG_ERR) std::signal(SIGXFSZ, previous);
    if (saved) return {};
    return failed(std::string("cannot save the screen as ") + name +
                  (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()));
  }
  return failed("no free name for a screen shot: " + names.picture_name(1) + " to " +
                names.picture_name(names.picture_names) + " all exist");
}
