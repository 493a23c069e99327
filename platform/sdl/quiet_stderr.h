#pragma once
// Silences the terminal while system libraries probe for a display or a sound
// device: their complaints about what is missing are expected and handled here.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
