#pragma once
#include <string>

#include "platform/backend.h"

// Saves the framebuffer, each pixel `scale` by `scale`, in the current directory
// under the first free name of WAVE0001.PNG to WAVE9999.PNG. Returns an empty
// string, or what went wrong in one line for the user (also said on standard
// error).
std::string save_screen_shot(const Framebuffer& frame, int scale);
