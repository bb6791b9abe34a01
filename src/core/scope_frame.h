// The scope's frame, with or without the grid of the window view.
#pragma once

void draw_scope_frame(bool with_grid);
