#pragma once
// One lab command run by the frame where the program waits: its files written
// (someone else's through the keeper), its keys fed ahead of any other, the
// view's scale changed, its words on the strip and with the front end's hooks.
#include "frame/frame.h"

LabOutcome frame_run_lab(Frame& frame, const ScriptStep& step, bool foreign);
