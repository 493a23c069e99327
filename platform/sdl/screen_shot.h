#pragma once
#include <string>

#include "platform/backend.h"
#include "platform/frame_setup.h"

// Saves the framebuffer, each pixel `scale` by `scale`, in the current directory
// under the first free one of the frame's picture names. Returns an empty
// string, or what went wrong in one line for the user (also said on standard
// error).
std::string save_screen_shot(const Framebuffer& frame, int scale, const FrameSetup& names);
