#pragma once
// The window backend: the machine's screen in an SDL window, its keyboard and
// its speaker, in real time.
#include <cstdint>

// Makes the window backend the machine's backend for the given adapter.
void sdl_install(int16_t adapter);
