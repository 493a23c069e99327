#include "platform/sdl/renderer_choice.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "platform/sdl/cpu_rasteriser.h"

namespace {

// Long enough for a loaded machine to start OpenGL, short enough that a hung
// driver only delays the window.
constexpr int probe_limit_ms = 2000;

// In a child process: OpenGL's renderer name on the display SDL would use,
// written to `out`. Its own connection, window and context end with it, so the
// program's window is made once, with no OpenGL made and dropped before it.
[[noreturn]] void probe(int out) {
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && !invisible_driver(SDL_GetCurrentVideoDriver())) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window && SDL_GL_CreateContext(window)) {
      using GetString = const unsigned char* (*)(unsigned);
      const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      constexpr unsigned gl_renderer = 0x1F01;
      const char* name = get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
      if (name) {
        const std::string text(name);
        if (write(out, text.data(), text.size()) < 0) _exit(1);
      }
    }
  }
  _exit(0);
}

// What the child wrote before it closed the pipe; empty when it took too long.
std::string answer(int in) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::milliseconds(probe_limit_ms);
  std::string text;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock::now()).count();
    pollfd ready{in, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) return {};
    char buffer[256];
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) return text;
    if (got < 0) return {};
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool invisible_driver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void choose_renderer() {
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  if (asked && *asked) return;
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return;
  // Forked before SDL's video, and so before any thread of the program's.
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    probe(pipe_ends[1]);
  }
  close(pipe_ends[1]);
  if (child < 0) {
    close(pipe_ends[0]);
    return;
  }
  const std::string name = answer(pipe_ends[0]);
  close(pipe_ends[0]);
  kill(child, SIGKILL);
  // A child stuck in its driver would stall waitpid; it is left to the system then.
  for (int tries = 0; tries < 50 && waitpid(child, nullptr, WNOHANG) == 0; ++tries) usleep(2000);
  if (!cpu_rasteriser(name)) return;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Else SDL would present the software renderer's pictures through OpenGL again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}
