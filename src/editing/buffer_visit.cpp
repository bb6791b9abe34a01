/*
 * Keeps the marks and flags shared during one menu visit; start 999 above end 0 is an empty range.
 */
#include "editing/buffer_menu.h"

namespace buffer_visit {
uint16_t mark_start = 999, mark_end = 0;
int marked = 0;
int marking = 0;
int cursor_x = 999;
int done = 0;

void reset()
{
    mark_start = 999;
    mark_end = 0;
    marked = 0;
    marking = 0;
    cursor_x = 999;
    done = 0;
}
}   // namespace buffer_visit
