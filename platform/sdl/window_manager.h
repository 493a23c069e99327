#pragma once
#include <SDL.h>

// Whether a window manager runs that can make the window fullscreen. On X11
// without one, SDL reports the display's size for a window that stays as it is.
bool window_manager_present(SDL_Window* window);

// Where the window's inside is on the display. SDL misses moves that another
// program makes without a window manager; X knows.
SDL_Rect window_box(SDL_Window* window);

// Keeps a late message to a window already destroyed from ending the program;
// call it before SDL's video starts, so that SDL keeps it when it stops again.
void tolerate_messages_to_destroyed_windows();
