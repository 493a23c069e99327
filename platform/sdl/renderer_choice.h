#pragma once

// Before SDL's video starts: where OpenGL would draw on the processor, asks SDL
// for its own software renderer, which shows the same frames for several times
// less CPU. A renderer named in SDL_RENDER_DRIVER is kept, and so is SDL's
// default when the question cannot be answered in time.
void choose_renderer();

// SDL settles for these invisible drivers when it finds no display.
bool invisible_driver(const char* driver);
