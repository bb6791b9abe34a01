// The title screen and the hardware checks that decide whether the editor
// can run: parallel ports, mouse, video mode, the timer-tick hook, memory
// managers and a Sound Blaster.
#include "startup/intro.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/state/state.h"
#include "machine/machine.h"
#include "playback/dsp_wait.h"
#include "startup/credits.h"
#include "startup/texts.h"

namespace {

// Draws the title screen, probes the hardware and leaves what it finds in shared state that
// playback reads later: port addresses, timer_speed and step_rate. The title is descrambled and
// checked before graphics start; the probes then write their findings on the screen. A missing
// mouse or a foreign timer-tick handler ends the run through the exit text, while a missing sound
// card or parallel port does not. After a left click, the screen height decides whether the editor
// goes on. The 99 closing the port list is its end mark, not an address.
constexpr int sb_candidates[] = {0x210, 0x220, 0x240, 0x250, 0x260, 0x280, 0x288, 0x290,
                                 0x2A0, 0x300, 0x310, 0x384, 0x388, 0x38C, 99};

void text_at(int x, int y, const char* text) { gfx::out_text_xy(x, y, text); }

void descramble_title()
{
    std::size_t i = 0;
    // Stops one short of the buffer's size, so the closing 0 fits even if no 0 byte turns up in
    // the block.
    for (; i + 1 < sizeof title && i < x_title.size(); ++i) {
        uint8_t c = descramble(x_title[i], i);
        if (c == 0) break;
        title[i] = static_cast<char>(c);
    }
    title[i] = 0;
}

// Ends the run after a key: text mode and the exit text.
[[noreturn]] void refuse_after_key()
{
    kb::read_key();
    // split_man prints as console text and ends the run, so graphics must be left first.
    gfx::restore_crt_mode();
    split_man();
}

void draw_title_screen()
{
    gfx::set_fill_style(gfx::SOLID_FILL, 8);
    // Eight copies, each one pixel further right and down, build the shadow edge; the lighter
    // panels drawn next cover all but that edge.
    for (int i = 0; i <= 7; ++i) {
        gfx::bar(100 + i, 100 + i, 300 + i, 300 + i);
        gfx::bar(195 + i, 320 + i, 590 + i, 339 + i);
    }
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(100, 100, 300, 300);
    gfx::bar(195, 320, 590, 339);
    gfx::set_color(8);
    for (int x = 100; x <= 290; x += 10)
        for (int y = 100; y <= 290; y += 10) gfx::rectangle(x, y, x + 10, y + 10);
    gfx::set_color(7);
    gfx::line(298, 298, 307, 307);
    gfx::line(590, 339, 597, 346);
    gfx::set_line_style(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);

    double theta = 0;
    gfx::set_color(8);
    gfx::move_to(98, 208);
    for (int x = 98; x <= 297; ++x) {
        // The integer x / 4 is the wave's height, so it grows from 24 pixels at x = 98 to 74 at x
        // = 297; 0.175 radians a pixel gives a period of about 36 pixels.
        gfx::line_to(x, 208 + static_cast<int>(std::sin(theta) * (x / 4)));
        theta += 0.175;
    }
    theta = 0;
    gfx::set_color(10);
    gfx::move_to(90, 200);
    for (int x = 90; x <= 289; ++x) {
        gfx::line_to(x, 200 + static_cast<int>(std::sin(theta) * (x / 4)));
        theta += 0.175;
    }

    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, gfx::USER_CHAR_SIZE);
    gfx::set_user_char_size(1, 1, 2, 1);
    gfx::set_color(8);
    text_at(201, 319, title);
    text_at(202, 320, title);
    gfx::set_color(15);
    text_at(200, 318, title);
    gfx::set_user_char_size(1, 1, 1, 1);
}

void check_parallel_ports()
{
    // The BIOS data area holds the ports' base addresses; 0 means no port, and the output routines
    // skip their writes on it.
    lpt1 = mem::peek_word(0x40, 0x08);
    lpt2 = mem::peek_word(0x40, 0x0A);
    text_at(310, 30, "LPTs found:");
    if (lpt1 != 0) text_at(380, 30, "Found LPT1");
    if (lpt2 != 0) text_at(438, 30, " & LPT2");
}

void check_mouse()
{
    int buttons = 0;
    int installed = mouse::reset(&buttons);
    text_at(310, 50, "Mouse status:");
    if (installed == 0) {
        gfx::set_color(14);
        text_at(400, 50, "no mouse present");
        gfx::set_color(15);
        text_at(310, 100, "Press ENTER to return to DOS");
        refuse_after_key();
    }
    text_at(400, 50, "mouse installed");
}

void check_video_mode()
{
    uint8_t mode = mem::peek_byte(0x40, 0x49);
    if (mode == 0x12 || mode == 0x11) text_at(310, 70, "Video mode: 640 x 480");
    if (mode == 0x10 || mode == 0x0F) text_at(310, 70, "Video mode: 640 x 350");
}

void check_timer_tick()
{
    Vector v = getvect(0x1C);
    // F000:FF53 is the BIOS's own do-nothing handler. Playback puts its routine on this vector
    // without calling the old one, so any other handler would be cut off while a sample plays.
    if (v.segment == 0xF000 && v.offset == 0xFF53) return;
    gfx::set_color(14);
    text_at(310, 130, "Something using timer tick. Screen Saver??");
    text_at(310, 145, "Remove TSR and restart ZEB.");
    gfx::set_color(15);
    text_at(310, 160, "Press ENTER to return to DOS");
    refuse_after_key();
}

void check_memory_manager()
{
    Vector v = getvect(0x67);
    // An expanded memory driver has its device name at offset 0Ah of the segment that vector 67h
    // points to. Without that name, a nonzero segment below F000h still counts as a manager.
    bool emm_name = mem::peek_byte(v.segment, 0x0A) == 'E' && mem::peek_byte(v.segment, 0x0B) == 'M' &&
                    mem::peek_byte(v.segment, 0x0C) == 'M';
    if (!emm_name && !(v.segment != 0 && v.segment < 0xF000)) return;
    // play_sample loads 200 as the timer's divisor, about 5966 ticks a second; at two bytes a tick
    // that plays about 11900 bytes a second.
    timer_speed = 200;
    step_rate = 2;
    gfx::set_color(14);
    text_at(310, 130, "Detected some type of memory manager.");
    text_at(310, 145, "Speed playback adjusted accordingly.");
    gfx::set_color(15);
}

void draw_intro_text()
{
    gfx::set_color(3);
    gfx::rectangle(350, 175, 510, 290);
    gfx::set_color(9);
    // The key depends on a byte's place in the whole block, so i runs on across lines and never
    // restarts. The first line's 0 is at index 20, so the second starts at 21 and is drawn at y =
    // 192.
    std::size_t i = 0;
    for (int n = 0; i < intro_text.size(); ++n) {
        if (descramble(intro_text[i], i) == 0xFF) break;
        int x = 355;
        for (; i < intro_text.size(); ++i) {
            uint8_t c = descramble(intro_text[i], i);
            if (c == 0) break;
            char one[2] = {static_cast<char>(c), 0};
            text_at(x, 180 + 12 * n, one);
            x += gfx::text_width(one);
        }
        ++i;
    }
}

// Waits for a left click while the frame alternates solid and dotted.
void wait_for_click()
{
    long count = 0;
    for (;;) {
        mouse::Status m = mouse::status();
        if (m.buttons & 1) return;
        ++count;
        // Counts polls, not time, so the blink rate follows the machine's speed. The old frame is
        // blacked out in its own line style before the style changes; otherwise solid pixels would
        // show through the dotted gaps.
        if (count == 1000 || count == 2000) {
            gfx::set_color(0);
            gfx::rectangle(350, 175, 510, 290);
            gfx::set_line_style(count == 1000 ? gfx::SOLID_LINE : gfx::DOTTED_LINE, 0, gfx::THICK_WIDTH);
            gfx::set_color(3);
            gfx::rectangle(350, 175, 510, 290);
            gfx::set_color(15);
            if (count == 2000) count = 0;
        }
    }
}

}   // namespace

void intro()
{
    descramble_title();
    // Also fails if the title buffer cut the text short, since the check value covers the full
    // title.
    if (text_check(title) != title_check) {
        dos::cputs("Data corrupted - - Can not continue.\n");
        dos::exit(1);
    }
    int error = gfx::init_graph();
    if (error != gfx::GR_OK) {
        dos::cprintf("Graphics error: %s\n", gfx::graph_error_msg(error));
        // No graphics mode to leave here; the title must already be descrambled, as split_man
        // prints it first.
        split_man();
    }
    draw_title_screen();
    gfx::set_color(15);
    text_at(10, 10, "Analyzing system hardware........");
    check_parallel_ports();
    check_mouse();
    check_video_mode();
    check_timer_tick();
    check_memory_manager();
    look_for_soundblaster();
    text_at(420, 110, sb_port != 0 ? "Found soundcard" : "No soundcard");
    draw_intro_text();
    gfx::set_color(15);
    text_at(310, 160, "Press mouse button to continue....");
    wait_for_click();
    lpt = lpt1;
    // Rows count from 0, so 479 means 480 lines; a 350-line mode gives 349 and is refused.
    if (gfx::get_max_y() < 479) {
        gfx::restore_crt_mode();
        dos::cprintf("%s\n", title);
        dos::cputs("\nYou do not have VGA support!");
        dos::cputs("\nReturning to DOS");
        dos::exit(1);
    }
}

void look_for_soundblaster()
{
    dos::delay(1);
    text_at(310, 110, "Searching address:");
    // A port already known skips the search, and the first one that answers ends it.
    for (int k = 0; sb_candidates[k] != 99 && sb_port == 0; ++k) {
        int port = sb_candidates[k];
        char shown[8];
        std::snprintf(shown, sizeof shown, "%3X", port);
        gfx::set_color(15);
        text_at(420, 110, shown);
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The DSP reset: 1 then 0 to base + 6, after which a DSP reports data in bit 7 of base
            // + 0Eh and gives AAh at base + 0Ah. A silent port costs 100 tries of two 1 ms delays,
            // about 0.2 seconds.
            outportb(static_cast<uint16_t>(port + 6), 1);
            dos::delay(1);
            outportb(static_cast<uint16_t>(port + 6), 0);
            dos::delay(1);
            if ((inportb(static_cast<uint16_t>(port + 0x0E)) & 0x80) &&
                inportb(static_cast<uint16_t>(port + 0x0A)) == 0xAA) {
                sb_port = port;
                break;
            }
        }
        // Redrawing the address in black erases it, for the found port too, as intro writes its
        // verdict on the same spot.
        gfx::set_color(0);
        text_at(420, 110, shown);
    }
    gfx::set_color(15);
    if (sb_port != 0) {
        uint16_t write_port = static_cast<uint16_t>(sb_port + 0x0C);
        if (wait_dsp_ready(write_port)) outportb(write_port, 0xD1);
    }
}
