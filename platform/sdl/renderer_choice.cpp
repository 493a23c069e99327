#include "platform/sdl/renderer_choice.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/sdl/cpu_rasteriser.h"

namespace {

// Long enough for a loaded machine to start OpenGL, short enough that a hung
// driver only delays the window.
constexpr std::chrono::milliseconds probe_limit{2000};

// In the child: OpenGL's renderer name on the display SDL would use, written to
// `parent`. Its connection, window and context end with it, so that the program
// makes its window once, with no OpenGL made and dropped before it.
[[noreturn]] void probe(int parent) {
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
      if (name && write(parent, name, std::strlen(name)) < 0) _exit(1);
    }
  }
  // The answer ends here, the connection only when the parent lets go: an X
  // server whose last client leaves starts over and drops the connections being
  // made meanwhile, which would take the parent's for a missing display.
  shutdown(parent, SHUT_WR);
  char byte;
  while (read(parent, &byte, 1) < 0 && errno == EINTR) {
  }
  _exit(0);
}

// What the child wrote before it ended its answer; empty when it took too long.
std::string answer(int in, std::chrono::steady_clock::time_point end) {
  using namespace std::chrono;
  std::string text;
  for (;;) {
    const auto left = duration_cast<milliseconds>(end - steady_clock::now()).count();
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

RendererProbe::RendererProbe() {
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  if (asked && *asked) return;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  started_ = std::chrono::steady_clock::now();
  child_ = fork();
  if (child_ == 0) {
    close(ends[0]);
    probe(ends[1]);
  }
  close(ends[1]);
  if (child_ < 0) {
    close(ends[0]);
    return;
  }
  answer_ = ends[0];
}

RendererProbe::~RendererProbe() { end_child(); }

bool RendererProbe::choose() {
  if (answer_ < 0) return false;
  const std::string name = answer(answer_, started_ + probe_limit);
  end_child();
  if (!cpu_rasteriser(name)) return false;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Else SDL would show the software renderer's pictures, and the window's
  // surface, through OpenGL again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
}

void RendererProbe::end_child() {
  if (answer_ >= 0) close(answer_);
  answer_ = -1;
  if (child_ <= 0) return;
  // Done or given up on. A child stuck in its driver would stall a plain
  // waitpid; after a short while it is left to the system.
  kill(child_, SIGKILL);
  for (int tries = 0; tries < 50 && waitpid(child_, nullptr, WNOHANG) == 0; ++tries) usleep(2000);
  child_ = -1;
}
