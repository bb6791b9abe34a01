// The adapter itself: mode switching, drawing state, viewport, single
// pixels, and what hosts read. The exclusive-or batch lives here too; the
// inline pixel core is in graphics_drawing.h, the primitives in
// graphics_*.cpp.
#include "machine/graphics/graphics.h"

#include <algorithm>
#include <cstring>

#include "machine/graphics/graphics_drawing.h"
#include "machine/machine.h"

const uint32_t Graphics::palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The buffer has 480 rows on either display and only rows_ differs, so hosts copy one size. rows_
// must be set before the body runs, because reset_state() derives the viewport from it.
Graphics::Graphics(bool ega_display, bool init_fails)
    : screen_(static_cast<std::size_t>(WIDTH) * HEIGHT, 0), drawn_(HEIGHT), init_fails_(init_fails),
      rows_(ega_display ? EGA_HEIGHT : HEIGHT)
{
    reset_state();
    drawn_all();   // a host's first look takes the whole screen
}

// Touches only the drawing state, which needs no lock. The pixels, the result code and the console
// cursor stay, so drawing_defaults() can use it over a live screen.
void Graphics::reset_state()
{
    color_ = 15;
    fill_pattern_ = gfx::SOLID_FILL;
    fill_color_ = 15;
    line_style_ = gfx::SOLID_LINE;
    thickness_ = gfx::NORM_WIDTH;
    font_ = gfx::DEFAULT_FONT;
    char_size_ = 1;
    mult_x_ = div_x_ = mult_y_ = div_y_ = 1;
    write_mode_ = gfx::COPY_PUT;
    cur_x_ = cur_y_ = 0;
    viewport_ = {0, 0, WIDTH - 1, rows_ - 1};
    clip_ = true;
}

Graphics::DrawingState Graphics::drawing_state() const
{
    // The values are matched to DrawingState by position. Nearly all are int, so a field added or
    // moved in only one of the two places can still compile and land in the wrong member.
    return {color_,         fill_pattern_, fill_color_,     line_style_,      thickness_,  font_,  char_size_,
            mult_x_,        div_x_,        mult_y_,         div_y_,           write_mode_, cur_x_, cur_y_,
            viewport_.left, viewport_.top, viewport_.right, viewport_.bottom, clip_};
}

void Graphics::set_drawing_state(const DrawingState& s)
{
    // Stored without the masking and clamping of the setters, so the values should come from
    // drawing_state().
    color_ = s.color;
    fill_pattern_ = s.fill_pattern;
    fill_color_ = s.fill_color;
    line_style_ = s.line_style;
    thickness_ = s.thickness;
    font_ = s.font;
    char_size_ = s.char_size;
    mult_x_ = s.mult_x;
    div_x_ = s.div_x;
    mult_y_ = s.mult_y;
    div_y_ = s.div_y;
    write_mode_ = s.write_mode;
    cur_x_ = s.cur_x;
    cur_y_ = s.cur_y;
    viewport_ = {s.view_left, s.view_top, s.view_right, s.view_bottom};
    clip_ = s.clip;
}

void Graphics::drawing_defaults() { reset_state(); }

// ------------------------------------------------------------- modes

int Graphics::init_graph()
{
    // Holds the mutex until return and first puts the held line on the screen, so that the fill
    // below wipes it too. Its destructor raises the version if dirty_ was set.
    Drawing d(*this);
    if (init_fails_) {
        result_ = gfx::GR_NOT_DETECTED;
        return result_;
    }
    on_ = true;
    result_ = gfx::GR_OK;
    reset_state();
    std::fill(screen_.begin(), screen_.end(), 0);
    console_col_ = console_row_ = 0;
    // Set even if the screen was already blank, since hosts must also notice that graphics came
    // on.
    dirty_ = true;
    drawn_all();
    return result_;
}

int Graphics::graph_result()
{
    int r = result_;
    result_ = gfx::GR_OK;
    return r;
}

const char* Graphics::graph_error_msg(int code)
{
    switch (code) {
    case gfx::GR_OK: return "No error";
    case gfx::GR_NOT_DETECTED: return "No graphics adapter found";
    case gfx::GR_INIT_FAILED: return "The graphics mode could not be set";
    default: return "Unknown graphics error";
    }
}

void Graphics::restore_crt_mode()
{
    Drawing d(*this);
    // The pixels are kept; init_graph() is what clears them. A call with graphics already off
    // leaves the version alone.
    if (on_) dirty_ = true;   // a host shows text mode instead
    on_ = false;
}

bool Graphics::graphics_on() const { return on_; }

void Graphics::clear_device()
{
    Drawing d(*this);
    for (int y = 0; y < HEIGHT; ++y) {
        uint8_t* row = screen_.data() + static_cast<std::size_t>(y) * WIDTH;
        // Starts as an empty span. A row with pixels at columns 10 and 200 is noted as 10 to 200;
        // a blank row is not noted, so clearing a blank screen raises no version.
        int left = WIDTH, right = -1;
        for (int x = 0; x < WIDTH; ++x) {
            if (row[x] != 0) {
                row[x] = 0;
                left = std::min(left, x);
                right = x;
            }
        }
        if (right >= 0) {
            dirty_ = true;
            drawn(y, left, right);
        }
    }
    viewport_ = {0, 0, WIDTH - 1, rows_ - 1};
    clip_ = true;
    cur_x_ = cur_y_ = 0;
}

// ------------------------------------------------------ drawing state

void Graphics::set_color(int color) { color_ = color & 15; }

int Graphics::get_color() const { return color_; }

void Graphics::set_fill_style(int pattern, int color)
{
    fill_pattern_ = pattern;
    fill_color_ = color & 15;
}

void Graphics::set_line_style(int style, unsigned /*pattern*/, int thickness)
{
    // Any style but dotted becomes solid, and any thickness below THICK_WIDTH becomes normal, so
    // the drawing code has two cases of each.
    line_style_ = style == gfx::DOTTED_LINE ? gfx::DOTTED_LINE : gfx::SOLID_LINE;
    thickness_ = thickness >= gfx::THICK_WIDTH ? gfx::THICK_WIDTH : gfx::NORM_WIDTH;
}

void Graphics::set_text_style(int font, int /*direction*/, int size)
{
    font_ = font == gfx::SMALL_FONT ? gfx::SMALL_FONT : gfx::DEFAULT_FONT;
    char_size_ = std::clamp(size, 0, 10);
}

void Graphics::set_user_char_size(int multx, int divx, int multy, int divy)
{
    // A zero or negative divisor would scale by nonsense: treat it as 1.
    mult_x_ = std::max(multx, 0);
    div_x_ = divx > 0 ? divx : 1;
    mult_y_ = std::max(multy, 0);
    div_y_ = divy > 0 ? divy : 1;
}

void Graphics::set_write_mode(int mode) { write_mode_ = mode == gfx::XOR_PUT ? gfx::XOR_PUT : gfx::COPY_PUT; }

int Graphics::get_max_x() const { return WIDTH - 1; }

int Graphics::get_max_y() const { return rows_ - 1; }

void Graphics::set_viewport(int left, int top, int right, int bottom, int clip)
{
    // A viewport that does not lie on the screen is refused; the old one stays.
    if (left < 0 || top < 0 || left > right || top > bottom || right > WIDTH - 1 || bottom > rows_ - 1) return;
    // The corners are screen coordinates, not relative to the old viewport. A refused call also
    // keeps the old clip flag and position.
    viewport_ = {left, top, right, bottom};
    clip_ = clip != 0;
    cur_x_ = cur_y_ = 0;
}

// ------------------------------------------------------- single pixels

int Graphics::get_pixel(int x, int y) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    put_held();
    // Widened before adding, as a large x plus the viewport's offset could overflow an int.
    long long sx = static_cast<long long>(x) + viewport_.left;
    long long sy = static_cast<long long>(y) + viewport_.top;
    // Checked against the screen, not the viewport: with the viewport's left at 20, x = -5 reads
    // column 15.
    if (sx < 0 || sy < 0 || sx >= WIDTH || sy >= rows_) return 0;
    return screen_[static_cast<std::size_t>(sy) * WIDTH + static_cast<std::size_t>(sx)];
}

void Graphics::put_pixel(int x, int y, int color)
{
    Drawing d(*this);
    long long sx = static_cast<long long>(x) + viewport_.left;
    long long sy = static_cast<long long>(y) + viewport_.top;
    Rect area = clip_rect();
    // Tested before narrowing to int, so a sum beyond int range is dropped and cannot wrap onto
    // the screen.
    if (sx < area.left || sx > area.right || sy < area.top || sy > area.bottom) return;
    plot(static_cast<int>(sx), static_cast<int>(sy), color & 15);
}

// ----------------------------------------------------------- for hosts

uint64_t Graphics::version_drawn() const
{
    // Drawing raises the version in its destructor body, before its lock member is released, so an
    // operation that held the lock is counted here.
    std::lock_guard<std::mutex> lock(mutex_);
    return version_.load(std::memory_order_acquire);
}

void Graphics::snapshot(uint8_t* out) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::memcpy(out, screen_.data(), screen_.size());
    // The held line goes into the copy only; screen_ stays without it, so the program can still
    // undo it cheaply.
    add_held(out, nullptr);
}

bool Graphics::take_changes(uint8_t* copy, Span* rows)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (int y = 0; y < HEIGHT; ++y) {
        Span& s = drawn_[static_cast<std::size_t>(y)];
        rows[y] = s;
        if (s.left <= s.right) {
            // For row 2 with columns 10 to 19 this is 2 * 640 + 10 = 1290, and 10 bytes are
            // copied.
            const std::size_t at = static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(s.left);
            std::memcpy(copy + at, screen_.data() + at, static_cast<std::size_t>(s.right - s.left + 1));
        }
        // Left above right means empty, and drawn() widens it by min and max: a first pixel at
        // column 5 gives 5 to 5.
        s = Span{WIDTH, -1};
    }
    // Must follow the loop: it widens the spans in `rows` and the notes in drawn_, which the loop
    // would otherwise overwrite.
    add_held(copy, rows);
    return on_;
}

uint8_t Graphics::pixel(int x, int y) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return 0;
    const uint8_t v = screen_[static_cast<std::size_t>(y) * WIDTH + x];
    // One atomic load gives colour and ends of the same line, even if the program replaces it
    // meanwhile without the lock.
    const HeldLine h = held_line(held_.load(std::memory_order_acquire));
    const bool on_held = h.color != 0 && x >= h.left && x <= h.right && y >= h.top && y <= h.bottom;
    return on_held ? static_cast<uint8_t>(v ^ h.color) : v;
}

// ------------------------------------------------------------ pixel core

void Graphics::plot(int x, int y, int color) { plot_in(clip_rect(), x, y, color); }

// Leaves dirty_ alone; a caller that wants hosts to look must set it as well.
void Graphics::drawn_all() { std::fill(drawn_.begin(), drawn_.end(), Span{0, WIDTH - 1}); }

void Graphics::flush_xor()
{
    xor_pending_ = false;
    // Each entry has the pixel index in its low 24 bits and the colour above. Sorting by index
    // brings repeats together, as std::unique drops only neighbours. Which repeat survives is
    // unspecified, so a batch should use one colour per pixel.
    std::sort(xor_batch_.begin(), xor_batch_.end(),
              [](uint32_t a, uint32_t b) { return (a & 0xFFFFFF) < (b & 0xFFFFFF); });
    auto last = std::unique(xor_batch_.begin(), xor_batch_.end(),
                            [](uint32_t a, uint32_t b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); });
    for (auto it = xor_batch_.begin(); it != last; ++it) {
        uint8_t c = static_cast<uint8_t>(*it >> 24);
        if (c == 0) continue;
        const uint32_t at = *it & 0xFFFFFF;
        uint8_t& p = screen_[at];
        // Colour 15 over 1 gives 14, and a second batch gives 1 again.
        p = static_cast<uint8_t>((p ^ c) & 15);
        dirty_ = true;
        drawn(static_cast<int>(at / WIDTH), static_cast<int>(at % WIDTH), static_cast<int>(at % WIDTH));
    }
    xor_batch_.clear();
}
