#pragma once

void draw_panel();
