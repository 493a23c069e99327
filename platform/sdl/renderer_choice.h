#pragma once
#include <sys/types.h>

#include <chrono>

// Where OpenGL would draw on the processor, the window draws on its own surface
// (or, failing that, through SDL's software renderer) for several times less
// CPU. A child process asks OpenGL while SDL's video starts in the program;
// choose() takes the answer before the window is made, and only then lets the
// child and its connection to the display go. A renderer named in
// SDL_RENDER_DRIVER is kept, and so is SDL's default when the question cannot be
// answered in time.
class RendererProbe {
 public:
  // To be made before SDL's video starts: the fork must copy no thread of SDL's.
  RendererProbe();
  ~RendererProbe();
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;

  // Waits for the answer, within a limit, and sets SDL's hints by it; true
  // where OpenGL draws on the processor.
  bool choose();

 private:
  pid_t child_ = -1;
  int answer_ = -1;  // the parent's end of the socket the child answers on
  std::chrono::steady_clock::time_point started_;

  void end_child();
};

// SDL settles for these invisible drivers when it finds no display.
bool invisible_driver(const char* driver);
