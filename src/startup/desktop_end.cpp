#include "startup/desktop_end.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/menus.h"
#include "core/state/state.h"
#include "core/state/stored_sample.h"
#include "files/forms/save_bytes.h"
#include "files/forms/save_form.h"

namespace {

// The kept file's name: the sample's, as a WAV file.
std::string kept_name()
{
    std::string name = smp_name;
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return (name.empty() ? std::string("untitled") : name) + ".wav";
}

// What the close box covers and changes, put back when the user says NO:
// the whole screen and the pointer's own state.
struct Scene {
    std::vector<uint8_t> screen;
    std::vector<uint8_t> under_pointer;
    int old_x, old_y, save_x, save_y;
    signed char toggle;
};

Scene take_scene()
{
    Scene s;
    s.screen.resize(gfx::image_size(0, 0, 639, 479));
    gfx::get_image(0, 0, 639, 479, s.screen.data());
    s.under_pointer.assign(save_pic, save_pic + gfx::image_size(0, 0, 21, 8));
    s.old_x = old_x;
    s.old_y = old_y;
    s.save_x = save_x;
    s.save_y = save_y;
    s.toggle = mouse_toggle;
    return s;
}

void put_back(const Scene& s)
{
    gfx::put_image(0, 0, s.screen.data(), gfx::COPY_PUT);
    std::memcpy(save_pic, s.under_pointer.data(), s.under_pointer.size());
    old_x = s.old_x;
    old_y = s.old_y;
    save_x = s.save_x;
    save_y = s.save_y;
    mouse_toggle = s.toggle;
}

// The Quit box over whatever screen shows; true for YES.
bool lose_the_sample()
{
    const Scene scene = take_scene();
    set_mouse_main_window();   // the box lies in the lower panel; it lifts the pointer first
    if (sure() == 999) return true;
    wait_for_release();   // the click on NO goes no further
    put_back(scene);
    return false;
}

}   // namespace

bool desktop_end(desktop::End why)
{
    if (why == desktop::End::signal) {
        keep_unsaved_sample();
        return true;
    }
    return !sample_unsaved() || lose_the_sample();
}

void keep_unsaved_sample()
{
    if (!sample_unsaved()) return;
    std::vector<uint8_t> bytes;
    save_bytes(SaveForm::wav, smp_wave, length, bytes);
    std::string why;
    const std::string path = desktop::keep_file(kept_name(), bytes, why);
    if (path.empty())
        dos::cprintf("the unsaved sample could not be kept: %s\n", why.c_str());
    else
        dos::cprintf("kept the unsaved sample: %s\n", path.c_str());
}

void name_kept_before()
{
    for (const std::string& path : desktop::kept_before()) dos::cprintf("kept from an earlier run: %s\n", path.c_str());
}
