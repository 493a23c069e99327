#pragma once
// Silences the terminal while system libraries probe for a display or a sound
// device: their complaints about what is missing are expected and handled here.
// Only ever redirects a standard error that the program was started with or that
// claim_closed_standard_descriptors gave it, never a descriptor of a library.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Standard descriptors that the program was started without would be taken by
// the first file or connection opened, the display's among them, and then
// written over. Each closed one gets a stand-in: standard input and error
// /dev/null; standard output /dev/full, so that what cannot be said there is
// seen to fail and goes to standard error instead.
void claim_closed_standard_descriptors();
