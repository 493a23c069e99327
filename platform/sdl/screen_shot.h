#pragma once
#include "platform/backend.h"

// Saves the framebuffer, each pixel `scale` by `scale`, in the current directory
// under the first free name of WAVE0001.PNG to WAVE9999.PNG; says on standard
// error when it cannot.
void save_screen_shot(const Framebuffer& frame, int scale);
