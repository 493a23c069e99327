#pragma once
// One lab command run by the frame where the program waits: its files written,
// its keys fed ahead of any other, the view's scale changed, its words on the
// strip and with the front end's lab_ran hook.
#include "frame/frame.h"

LabOutcome frame_run_lab(Frame& frame, const ScriptStep& step);
