// gfx:: as the program calls it: every operation goes to the graphics
// adapter of the machine that is switched on.
#include "machine/halt.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"

namespace gfx {
namespace {
// A program that only draws (a spin on a flag, say) still stops when the
// machine is switched off.
Graphics& g()
{
    // Each drawing call comes through here, so with the power off the exception leaves before the
    // adapter is touched. The reference is fetched per call and not kept, which leaves nothing
    // pointing at a machine that has gone.
    Machine& m = machine_call();
    // check_power(), inline: drawing calls come by the thousand.
    if (!m.clock.powered()) throw MachineHalt{1};
    return m.graphics;
}
}   // namespace

int init_graph() { return g().init_graph(); }
int graph_result() { return g().graph_result(); }
// Called on the class and not through g(), so the text of an error can be had without a machine
// and without the power check.
const char* graph_error_msg(int code) { return Graphics::graph_error_msg(code); }
void restore_crt_mode() { g().restore_crt_mode(); }
bool graphics_on() { return g().graphics_on(); }
void clear_device() { g().clear_device(); }
// The colour stays set in the adapter for the lines and text that follow, so a routine sets its
// own before drawing, as outline() in save.cpp does before its rectangle.
void set_color(int color) { g().set_color(color); }
int get_color() { return g().get_color(); }
// Sets what bar() and flood_fill() paint with; the drawing colour of set_color() is separate.
void set_fill_style(int pattern, int color) { g().set_fill_style(pattern, color); }
void set_line_style(int style, unsigned pattern, int thickness) { g().set_line_style(style, pattern, thickness); }
void set_text_style(int font, int direction, int size) { g().set_text_style(font, direction, size); }
void set_user_char_size(int multx, int divx, int multy, int divy) { g().set_user_char_size(multx, divx, multy, divy); }
void set_write_mode(int mode) { g().set_write_mode(mode); }
void move_to(int x, int y) { g().move_to(x, y); }
// Draws from the current position, which move_to() or the previous line_to() left, and moves it to
// the end point.
void line_to(int x, int y) { g().line_to(x, y); }
void line(int x1, int y1, int x2, int y2) { g().line(x1, y1, x2, y2); }
void rectangle(int left, int top, int right, int bottom) { g().rectangle(left, top, right, bottom); }
void bar(int left, int top, int right, int bottom) { g().bar(left, top, right, bottom); }
void flood_fill(int x, int y, int border) { g().flood_fill(x, y, border); }
void out_text_xy(int x, int y, const char* text) { g().out_text_xy(x, y, text); }
int text_width(const char* text) { return g().text_width(text); }
int text_height(const char* text) { return g().text_height(text); }
int get_max_x() { return g().get_max_x(); }
int get_max_y() { return g().get_max_y(); }
void set_viewport(int left, int top, int right, int bottom, int clip)
{
    g().set_viewport(left, top, right, bottom, clip);
}
unsigned image_size(int left, int top, int right, int bottom) { return g().image_size(left, top, right, bottom); }
// The buffer comes without a size, so the caller must provide at least what image_size() gives for
// the same four corners.
void get_image(int left, int top, int right, int bottom, void* bitmap)
{
    g().get_image(left, top, right, bottom, bitmap);
}
// Only the top left corner is passed: width and height come from the bitmap itself, so it has to
// be one that get_image() filled.
void put_image(int left, int top, const void* bitmap, int op) { g().put_image(left, top, bitmap, op); }
int get_pixel(int x, int y) { return g().get_pixel(x, y); }
void put_pixel(int x, int y, int color) { g().put_pixel(x, y, color); }
}   // namespace gfx

// ---------------------------------------------------------- host desktop
namespace desktop {
// The desktop calls go to the machine directly and not through g(), so they do not make its power
// check.
void set_title(const std::string& title) { machine_call().set_title(title); }
std::string user_settings_dir() { return machine_call().config.user_settings_dir; }
std::vector<std::string> system_settings_dirs() { return machine_call().config.system_settings_dirs; }
void on_end(EndHandler handler) { machine_call().ends.set_handler(handler); }
std::string keep_file(const std::string& name, const std::vector<uint8_t>& bytes, std::string& why)
{
    return machine_call().kept.keep(name, bytes, why);
}
std::vector<std::string> kept_before() { return machine_call().kept.earlier(); }
}   // namespace desktop
