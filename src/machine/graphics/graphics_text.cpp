// Text in the two fonts, and console text over the graphics screen.
#include <cmath>
#include <cstring>

#include "machine/graphics/bitmap_font.h"
#include "machine/graphics/graphics.h"
#include "machine/graphics/graphics_drawing.h"
#include "machine/graphics/stroked_font.h"
#include "machine/machine.h"

namespace {
// Pixels per font unit of the stroked font at its natural size: the cell of
// 28 units (capital top to descender bottom) becomes 9 pixels, the smallest
// at which its lower-case letters stay apart.
constexpr double STROKED_UNIT = 9.0 / (stroked_font::DESCENT - stroked_font::CAP_TOP);
constexpr int STROKED_CELL = stroked_font::DESCENT - stroked_font::CAP_TOP;

int round_px(double v) { return static_cast<int>(std::lround(v)); }
}   // namespace

// The user multipliers apply to the stroked font alone; bitmap text under USER_CHAR_SIZE stays at
// scale 1.
int Graphics::bitmap_scale() const { return char_size_ == gfx::USER_CHAR_SIZE ? 1 : char_size_; }

// Size n is n/2 times the natural size: the cell grows 4.5 pixels per size unit.
double Graphics::stroked_scale_x() const
{
    // The product is taken in double from the left, so a ratio such as 3 / 2 keeps its fraction.
    if (char_size_ == gfx::USER_CHAR_SIZE) return STROKED_UNIT * mult_x_ / div_x_;
    return STROKED_UNIT * char_size_ / 2.0;
}

double Graphics::stroked_scale_y() const
{
    if (char_size_ == gfx::USER_CHAR_SIZE) return STROKED_UNIT * mult_y_ / div_y_;
    return STROKED_UNIT * char_size_ / 2.0;
}

// The advance is rounded for each character, so the pen stays on whole pixels: 10 units at size 2
// are 3.21, hence 3. A character without a glyph moves the pen like a space, and draw_stroked_char
// leaves the gap blank.
int Graphics::stroked_advance(unsigned char c) const
{
    const stroked_font::Glyph* g = stroked_font::glyph(c);
    if (!g) g = stroked_font::glyph(' ');
    return round_px((g->right - g->left) * stroked_scale_x());
}

// Adds up the same rounded advances that out_text_xy moves its pen by, so measured and drawn
// widths agree. Null and empty text measure 0.
int Graphics::text_width_unlocked(const char* text) const
{
    if (!text) return 0;
    int width = 0;
    for (const char* p = text; *p; ++p) {
        if (font_ == gfx::SMALL_FONT)
            width += stroked_advance(static_cast<unsigned char>(*p));
        else
            width += bitmap_font::WIDTH * bitmap_scale();
    }
    return width;
}

int Graphics::text_width(const char* text) const { return text_width_unlocked(text); }

int Graphics::text_height(const char* /*text*/) const
{
    // 28 units at size 2 give 9 pixels, at size 4 they give 18.
    if (font_ == gfx::SMALL_FONT) return round_px(STROKED_CELL * stroked_scale_y());
    return bitmap_font::HEIGHT * bitmap_scale();
}

void Graphics::draw_bitmap_char(int x, int y, unsigned char c, int scale, int color, const Rect& area)
{
    const uint8_t* rows = bitmap_font::glyph(c);
    for (int r = 0; r < bitmap_font::HEIGHT; ++r) {
        for (int col = 0; col < bitmap_font::WIDTH; ++col) {
            // The top bit is the leftmost pixel. Clear bits are skipped, so the background shows
            // through.
            if (!(rows[r] & (0x80 >> col))) continue;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) plot_in(area, x + col * scale + dx, y + r * scale + dy, color);
        }
    }
}

// Walks the glyph's points as connected strokes. The first point, and the first after a PEN_UP,
// only places the pen; each later one draws a line from the point before it.
void Graphics::draw_stroked_char(int x, int y, unsigned char c, int color, const Rect& area)
{
    const stroked_font::Glyph* g = stroked_font::glyph(c);
    if (!g) return;
    const double sx = stroked_scale_x(), sy = stroked_scale_y();
    bool pen_down = false;
    long long px = 0, py = 0;
    for (int i = 0; i < g->count; ++i) {
        const stroked_font::Point& p = stroked_font::points[g->first + i];
        if (p.x == stroked_font::PEN_UP) {
            pen_down = false;
            continue;
        }
        // Each point is scaled from the glyph's origin rather than from the previous point, so
        // rounding errors do not add up along a stroke. At size 2 a point on the baseline lies 21
        // units below the capital top: 6.75, rounded to 7 pixels.
        long long nx = x + round_px((p.x - g->left) * sx);
        long long ny = y + round_px((p.y - stroked_font::CAP_TOP) * sy);
        // The pattern and width are fixed, so the current line style and thickness do not affect
        // text.
        if (pen_down) stroke(px, py, nx, ny, color, 0xFFFF, gfx::NORM_WIDTH, area);
        px = nx;
        py = ny;
        pen_down = true;
    }
}

void Graphics::out_text_xy(int x, int y, const char* text)
{
    Drawing d(*this);
    if (!text) return;
    const Rect area = clip_rect();
    // Far off the screen the text cannot show; this also keeps the pen in int.
    long long pen = static_cast<long long>(x) + viewport_.left;
    const long long top = static_cast<long long>(y) + viewport_.top;
    if (top > area.bottom || top < -(1LL << 20)) return;
    for (const char* p = text; *p && pen <= area.right; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const int advance = font_ == gfx::SMALL_FONT ? stroked_advance(c) : bitmap_font::WIDTH * bitmap_scale();
        // A character far to the left is not drawn, but the pen still advances below, since later
        // characters of a long text may reach the screen.
        if (pen + 2 * advance >= -(1LL << 20)) {
            if (font_ == gfx::SMALL_FONT)
                draw_stroked_char(static_cast<int>(pen), static_cast<int>(top), c, color_, area);
            else
                draw_bitmap_char(static_cast<int>(pen), static_cast<int>(top), c, bitmap_scale(), color_, area);
        }
        pen += advance;
    }
}

// ----------------------------------------------------------- console

void Graphics::console_newline()
{
    console_col_ = 0;
    const int rows = rows_ / bitmap_font::HEIGHT;
    // With 25 text rows, moving on from row 23 only steps to row 24; moving on from row 24 scrolls
    // and stays there.
    if (++console_row_ < rows) return;
    // Below the last row: the whole screen moves up one text row.
    console_row_ = rows - 1;
    const std::size_t row_bytes = static_cast<std::size_t>(WIDTH) * bitmap_font::HEIGHT;
    const std::size_t visible = static_cast<std::size_t>(WIDTH) * rows_;
    // Source and destination overlap, which memmove allows and memcpy does not.
    std::memmove(screen_.data(), screen_.data() + row_bytes, visible - row_bytes);
    std::memset(screen_.data() + visible - row_bytes, 0, row_bytes);
    dirty_ = true;
    for (int y = 0; y < rows_; ++y) drawn(y, 0, WIDTH - 1);
}

void Graphics::console_write(const std::string& text)
{
    Drawing d(*this);
    // While graphics is off the text is dropped and the cursor stays where it was.
    if (!on_) return;
    // Console text is placed on the whole visible screen, regardless of the viewport.
    const Rect screen{0, 0, WIDTH - 1, rows_ - 1};
    for (char ch : text) {
        if (ch == '\n') {
            console_newline();
            continue;
        }
        if (ch == '\r') {
            console_col_ = 0;
            continue;
        }
        if (ch == '\b') {
            // Backspace moves the cursor without erasing, and stops at column 0 rather than going
            // up a row.
            if (console_col_ > 0) --console_col_;
            continue;
        }
        if (ch == '\a') continue;
        // The wrap waits for the next printable character, so a line that exactly fills the row
        // and ends in a newline moves down once, not twice.
        if (console_col_ >= CONSOLE_COLUMNS) console_newline();
        draw_bitmap_char(console_col_ * bitmap_font::WIDTH, console_row_ * bitmap_font::HEIGHT,
                         static_cast<unsigned char>(ch), 1, 15, screen);
        ++console_col_;
    }
}
