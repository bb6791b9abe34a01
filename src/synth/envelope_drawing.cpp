// Drawing mode of the user pattern: a cross-hair follows the mouse over the
// preview box, and with the left button held the pattern is painted one
// column per step, so a fast sweep still writes every column it passes.
#include "core/state/state.h"
#include "machine/machine.h"
#include "synth/envelope.h"
#include "synth/engine/patch_state.h"

using namespace synth;

namespace {

int row(int column) { return 451 - prog_env[column]; }

// Drawn in exclusive-or mode, so drawing it twice erases it.
void cross_hair()
{
    gfx::line(env_x, 351, env_x, 451);
    const int h = row(env_x - 502);
    gfx::line(501, h, 601, h);
}

// The two line pieces that join column i to its neighbours. The leftmost
// column has no left neighbour and only its right piece.
void pieces(int i)
{
    if (i > 0) {
        gfx::line(env_x - 1, row(i - 1), env_x, row(i));
    }
    gfx::line(env_x, row(i), env_x + 1, row(i + 1));
}

void drawing_step(mouse::Status& m)
{
    const int i = env_x - 502;
    gfx::set_color(scope_background);
    gfx::set_write_mode(gfx::COPY_PUT);
    pieces(i);
    m = mouse::status();
    prog_env[i] = 451 - m.y;
    gfx::set_color(wave_color);
    pieces(i);
    gfx::set_write_mode(gfx::XOR_PUT);
    if (m.x > env_x) ++env_x;
    if (m.x < env_x) --env_x;
    mouse::set_position(env_x, m.y);
}

// Reads a waiting key; an extended key's scan code is taken with its
// prefix so that it can never pass for Escape.
void read_waiting_key()
{
    if (!kb::key_available()) return;
    key = kb::read_key();
    if (key == 0) kb::read_key();
}

}   // namespace

void envelope_drawing_mode()
{
    user_heights_from_levels();

    mouse::set_horizontal_range(502, 600);
    mouse::set_vertical_range(351, 451);
    env_x = 551;
    mouse::set_position(551, 401);

    gfx::set_write_mode(gfx::XOR_PUT);
    gfx::set_color(cursor_color);
    cross_hair();

    while (key != KEY_ESC) {
        read_waiting_key();
        mouse::Status m = mouse::status();
        if (m.x == env_x) continue;
        cross_hair();
        int last_x = m.x;
        while (m.buttons & 1) {
            drawing_step(m);
            last_x = env_x;
        }
        env_x = last_x;
        gfx::set_color(cursor_color);
        gfx::set_write_mode(gfx::XOR_PUT);
        cross_hair();
    }

    key = 999;
    user_levels_from_heights();
    gfx::set_write_mode(gfx::XOR_PUT);
    gfx::set_color(cursor_color);
    cross_hair();
    redraw_user_pattern();
}
