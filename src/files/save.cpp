#include "files/save.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/menu_poll.h"
#include "core/menus.h"
#include "core/screen.h"
#include "core/state/state.h"
#include "core/state/stored_sample.h"
#include "core/text_fit.h"
#include "files/paint_bar.h"
#include "files/forms/save_form.h"
#include "files/save_write.h"
#include "files/typed_name.h"
#include "machine/machine.h"

namespace {
constexpr std::size_t SHOWN_NAME_CHARS = 23;   // what fits in the prompt box
constexpr std::size_t REASON_CHARS = 23;       // a line of the failure box

void outline(int left, int top, int right, int bottom, int color)
{
    gfx::set_color(color);
    gfx::rectangle(left, top, right, bottom);
}

void draw_prompt_box()
{
    paint_bar(205, 345, 405, 405, 0);
    paint_bar(200, 340, 400, 400, menu_background);
    outline(200, 340, 400, 400, menu_border_color);
    outline(210, 362, 280, 375, menu_border_color);
    gfx::set_color(status_color);
    gfx::out_text_xy(210, 350, "Enter file name");
}

int next_key()
{
    while (!kb::key_available()) {
    }
    return kb::read_key();
}

// Reads the base name; false on Esc. Enter with nothing typed counts only
// when there is a current name to save under.
bool read_typed_name(std::string& typed)
{
    while (kb::key_available()) kb::read_key();   // keys pressed before the prompt
    int x = 215;
    for (;;) {
        int key = next_key();
        if (key == KEY_ESC) return false;
        if (key == KEY_ENTER) {
            if (!typed.empty() || smp_name[0] != '\0') return true;
            continue;
        }
        if (key == 0) {   // an extended key: its scan code follows
            next_key();
            continue;
        }
        if (key == KEY_BACKSPACE) {
            if (typed.empty()) continue;
            x -= 8;
            char c[2] = {typed.back(), '\0'};
            gfx::set_color(menu_background);
            gfx::out_text_xy(x, 365, c);
            gfx::out_text_xy(x + 1, 366, c);
            typed.pop_back();
            continue;
        }
        if (!name_char_allowed(key) || x >= 279) continue;
        char c[2] = {static_cast<char>(key), '\0'};
        shadow_text(x, 365, c, highlight_text);
        typed += c[0];
        x += 8;
    }
}

// The YES/NO box for an existing file; true for YES.
bool confirm_overwrite()
{
    paint_bar(215, 385, 385, 425, 0);
    paint_bar(210, 380, 380, 420, menu_background);
    outline(210, 380, 380, 420, menu_border_color);
    gfx::set_color(status_color);
    gfx::out_text_xy(215, 385, "File already exists.");
    gfx::out_text_xy(225, 395, "Are you sure?");
    gfx::out_text_xy(250, 407, "YES    NO");

    mouse::Status m = mouse::status();
    old_x = m.x;
    old_y = m.y;
    mouse_spot(old_x, old_y);
    for (;;) {
        m = follow_pointer();
        if (!(m.buttons & 1) || m.y <= 407 || m.y >= 413) continue;
        bool yes = m.x > 260 && m.x < 280;
        bool no = m.x > 315 && m.x < 331;
        if (!yes && !no) continue;
        mouse_toggle = 99;   // take the pointer off the screen
        mouse_spot(old_x, old_y);
        mouse_toggle = 0;
        return yes;
    }
}

const char* failure_text(SaveResult r)
{
    switch (r) {
    case SaveResult::no_directory: return "Directory not found";
    case SaveResult::cannot_create: return "Cannot create the file";
    case SaveResult::cannot_write: return "Cannot write the file";
    case SaveResult::cannot_replace: return "Cannot replace the file";
    case SaveResult::read_only: return "The file is read-only";
    case SaveResult::cannot_encode: return "Cannot encode the sound";
    case SaveResult::refused: {
        const char* why = save_refusal(save_form(sample_ext));
        return why ? why : "";
    }
    case SaveResult::saved: break;
    }
    return "";
}

// The reason in lines of the failure box, broken between words.
std::vector<std::string> reason_lines(const std::string& why)
{
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < why.size()) {
        std::size_t end = why.find(' ', at);
        if (end == std::string::npos) end = why.size();
        const std::string word = why.substr(at, end - at);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > REASON_CHARS) lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        at = end + 1;
    }
    return lines;
}

// Tells the user that nothing was saved, until a click or a key.
void show_failure(const char* why)
{
    // A pointer still on the screen is lifted first: drawn again over it,
    // it would keep itself as what lies under it and stay behind.
    hide_pointer();
    paint_bar(201, 341, 399, 399, menu_background);
    shadow_text(210, 350, "Save failed!", status_color);
    int y = 365;   // two lines fit above the last one
    for (const std::string& line : reason_lines(why)) {
        if (y > 375) break;
        shadow_text(210, y, fit_head(line, REASON_CHARS).c_str(), highlight_text);
        y += 10;
    }
    shadow_text(210, 385, "Click or press a key", menu_text_color);
    mouse_spot(old_x, old_y);
    for (;;) {
        if (kb::key_available()) {
            if (kb::read_key() == 0) kb::read_key();
            break;
        }
        const mouse::Status m = follow_pointer();
        if (m.buttons & 1) break;
    }
    wait_for_release();
    mouse_toggle = 99;
    mouse_spot(old_x, old_y);
    mouse_toggle = 0;
}

SaveResult write_current(Existing existing)
{
    if (existing == Existing::read_only_file) return SaveResult::read_only;
    if (existing == Existing::directory) return SaveResult::cannot_replace;
    return write_sample(smp_name, smp_wave, length, save_form(sample_ext));
}
}   // namespace

void save_file()
{
    draw_prompt_box();
    std::string typed;
    if (const char* why = save_refusal(save_form(sample_ext))) {
        // No name is asked for a form that is never written.
        wait_for_release();
        while (kb::key_available()) kb::read_key();
        show_failure(why);
    } else if (read_typed_name(typed)) {
        update_status(0);
        std::string previous = smp_name;
        if (!typed.empty()) {
            std::string name = save_name(typed, sample_ext);
            std::memcpy(smp_name, name.c_str(), name.size() + 1);
        }
        outline(210, 362, 280, 375, menu_background);
        shadow_text(215, 365, fit_head(smp_name, SHOWN_NAME_CHARS).c_str(), highlight_text);

        Existing existing = existing_entry(smp_name);
        bool write = true;
        SaveResult result = SaveResult::saved;
        if (existing == Existing::none) {
            update_status(1);
            result = write_current(existing);
        } else {
            write = confirm_overwrite();
            if (write) result = write_current(existing);
            update_status(1);
            paint_bar(210, 380, 385, 425, main_background_color);
        }
        if (write && result == SaveResult::saved) {
            remember_stored_sample();
            dos::delay(100);
        } else if (write) {
            // The name stands for a file that was not written: put the old one back.
            update_status(0);
            std::memcpy(smp_name, previous.c_str(), previous.size() + 1);
            update_status(1);
            show_failure(failure_text(result));
        }
    }
    paint_bar(200, 340, 405, 405, main_background_color);
}
