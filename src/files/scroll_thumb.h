// The chooser's scroll thumb: its length, its step per entry scrolled and
// its position in the 73-pixel track, in single precision.
#pragma once

struct ScrollThumb {
    float length = 72;
    float step = 0;
    float position = 0;
};

ScrollThumb thumb_for(int count);      // at the top of the track
void thumb_up(ScrollThumb& thumb);     // one entry up
void thumb_down(ScrollThumb& thumb);   // one entry down, never past the bottom
int thumb_top(const ScrollThumb& thumb);
int thumb_bottom(const ScrollThumb& thumb);
