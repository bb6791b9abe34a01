// The main screen: scope, status panel, position bar, meters, title line.
#pragma once

void display();
void draw_wave(unsigned mode);                        // 1 draws, 0 erases
void update_status(signed char mode);                 // 1 draws, 0 erases
void position_routine(int mode, unsigned play_pos);   // modes 0 to 4
void whole_view();
void shift_left();
void shift_right();
void redraw();
void cursor(int display_position);
void check_for_scroll(int x, int y, int buttons);
