#pragma once

enum class Angle { alpha, beta };

// A and B: the current side's angle, within -pi..pi.
void enter_angle(Angle which);
// L: the number of levels of both sides.
void enter_levels();
// P: zero the detail of the finest levels of the reconstruction side.
void enter_prune_depth();
