/*
 * Sizes a scroll thumb for a list and steps it between the track's two ends.
 */
#include "files/scroll_thumb.h"

ScrollThumb thumb_for(int count)
{
    ScrollThumb t;
    if (count > 10) {
        // For 20 entries the length is 36 and the step 3.7, so ten steps reach 37, the bottom
        // stop.
        t.length = 720.0f / count;
        t.step = (73 - t.length) / (count - 10);
    }
    return t;
}

void thumb_up(ScrollThumb& t)
{
    float p = t.position - t.step;
    t.position = p > 0 ? p : 0;
}

void thumb_down(ScrollThumb& t)
{
    if (t.position + t.step + t.length >= 73)
        t.position = 73 - t.length;
    else
        t.position = t.position + t.step;
}

int thumb_top(const ScrollThumb& t) { return 307 + static_cast<int>(t.position); }

int thumb_bottom(const ScrollThumb& t) { return static_cast<int>(307 + t.length + static_cast<int>(t.position)); }
