// Test help: where a text drawn with the machine's fonts must show on the
// screen. The text is drawn on a blank adapter of its own with the same
// style; every pixel it sets must have that colour on the screen.
#pragma once
#include <string>
#include <vector>

#include "machine/graphics/graphics.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"

struct TextStyle {
    int font = gfx::DEFAULT_FONT;
    int multx = 1, divx = 1, multy = 1, divy = 1;
};

inline int text_mismatches(ScriptHost& host, int x, int y, const std::string& text, int color, TextStyle style = {})
{
    Graphics ref;
    ref.init_graph();
    ref.set_text_style(style.font, gfx::HORIZ_DIR, style.font == gfx::DEFAULT_FONT ? 1 : gfx::USER_CHAR_SIZE);
    if (style.font != gfx::DEFAULT_FONT) ref.set_user_char_size(style.multx, style.divx, style.multy, style.divy);
    ref.set_color(15);
    ref.out_text_xy(x, y, text.c_str());
    std::vector<uint8_t> screen = host.screen();
    int wrong = 0, lit = 0;
    for (int py = 0; py < 480; ++py)
        for (int px = 0; px < 640; ++px)
            if (ref.pixel(px, py) == 15) {
                ++lit;
                if (screen[py * 640 + px] != color) ++wrong;
            }
    return lit == 0 ? -1 : wrong;
}
