// The renderer probe's child keeps its connection to the display until the
// program has taken its answer: an X server that loses its last client starts
// over and drops a connection the program is making meanwhile.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/renderer_choice.h"

namespace {

std::vector<pid_t> children() {
  std::ifstream list("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/children");
  std::vector<pid_t> pids;
  for (pid_t pid; list >> pid;) pids.push_back(pid);
  return pids;
}

char state_of(pid_t pid) {  // as in /proc/PID/stat: R, S, Z, ...
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t end = line.rfind(')');
  return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

TEST(RendererProbe, TheChildStaysUntilItsAnswerIsTakenThenGoes) {
  unsetenv("SDL_RENDER_DRIVER");  // a renderer named there asks no child
  const std::vector<pid_t> before = children();
  {
    RendererProbe probe;
    std::vector<pid_t> now = children();
    ASSERT_EQ(now.size(), before.size() + 1);
    const pid_t child = now.back();
    // Long enough for the child to ask OpenGL, or to find no display, and answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_NE(state_of(child), 'Z') << "the child ended before its answer was taken";
    probe.choose();
    EXPECT_EQ(children(), before) << "the child is still there after its answer";
    SDL_ResetHints();  // the answer's, which the other tests should not inherit
  }
  EXPECT_EQ(children(), before);
}

}  // namespace
