// Screen areas saved to memory and put back: a 4-byte header (width and
// height, little-endian 16-bit) and one byte per pixel, row by row.
#include <algorithm>
#include <cstdlib>

#include "machine/graphics/graphics.h"
#include "machine/graphics/graphics_drawing.h"
#include "machine/machine.h"

namespace {
constexpr unsigned HEADER = 4;
// The largest side that the two bytes of a header field can hold.
constexpr long long MAX_SIDE = 0xFFFF;

// Counts both end pixels and takes the corners in either order: side(5, 5) is 1 and side(10, 3) is
// 8. Widening before the subtraction keeps extreme int values from overflowing.
long long side(int a, int b) { return std::llabs(static_cast<long long>(b) - a) + 1; }
}   // namespace

unsigned Graphics::image_size(int left, int top, int right, int bottom) const
{
    const long long w = side(left, right), h = side(top, bottom);
    if (w > MAX_SIDE || h > MAX_SIDE) return 0;
    // Even the largest image fits 32 bits: 65535 * 65535 + 4 = 4294836229. Corners (0, 0) and (9,
    // 4) give 4 + 10 * 5 = 54.
    return static_cast<unsigned>(HEADER + w * h);
}

void Graphics::get_image(int left, int top, int right, int bottom, void* bitmap) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A held exclusive-or line is not yet in screen_, so the copy would miss it. put_held changes
    // the screen, hence the lock first.
    put_held();
    const long long w = side(left, right), h = side(top, bottom);
    if (!bitmap || w > MAX_SIDE || h > MAX_SIDE) return;
    uint8_t* out = static_cast<uint8_t*>(bitmap);
    out[0] = static_cast<uint8_t>(w & 0xFF);
    out[1] = static_cast<uint8_t>(w >> 8);
    out[2] = static_cast<uint8_t>(h & 0xFF);
    out[3] = static_cast<uint8_t>(h >> 8);
    const long long x0 = static_cast<long long>(std::min(left, right)) + viewport_.left;
    const long long y0 = static_cast<long long>(std::min(top, bottom)) + viewport_.top;
    uint8_t* p = out + HEADER;
    for (long long y = y0; y < y0 + h; ++y) {
        for (long long x = x0; x < x0 + w; ++x) {
            // Pixels off the screen are stored as 0, so the buffer still receives w * h of them
            // and the rows keep their length.
            const bool on_screen = x >= 0 && x < WIDTH && y >= 0 && y < rows_;
            *p++ = on_screen ? screen_[static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)] : 0;
        }
    }
}

void Graphics::put_image(int left, int top, const void* bitmap, int op)
{
    Drawing d(*this);
    if (!bitmap) return;
    const uint8_t* in = static_cast<const uint8_t*>(bitmap);
    const int w = in[0] | (in[1] << 8);
    const int h = in[2] | (in[3] << 8);
    const uint8_t* pixels = in + HEADER;
    const Rect area = clip_rect();
    const long long x0 = static_cast<long long>(left) + viewport_.left;
    const long long y0 = static_cast<long long>(top) + viewport_.top;
    // Only the rows and columns that land inside the area are visited.
    const long long ys = std::max<long long>(0, area.top - y0);
    // The end is exclusive while area.bottom is inclusive, hence the + 1: ten rows placed at y0 =
    // 195 over a bottom of 199 give ye = 5.
    const long long ye = std::min<long long>(h, area.bottom - y0 + 1);
    const long long xs = std::max<long long>(0, area.left - x0);
    const long long xe = std::min<long long>(w, area.right - x0 + 1);
    for (long long j = ys; j < ye; ++j) {
        for (long long i = xs; i < xe; ++i) {
            const int x = static_cast<int>(x0 + i), y = static_cast<int>(y0 + j);
            // The index uses the full stored width, so clipped columns are skipped without
            // shifting the rows below.
            uint8_t v = pixels[j * w + i] & 15;
            if (op == gfx::XOR_PUT) {
                uint8_t& p = screen_[static_cast<std::size_t>(y) * WIDTH + x];
                if (v == 0) continue;
                // Putting the same image twice restores the screen: 12 ^ 10 is 6, and 6 ^ 10 is 12
                // again.
                p = static_cast<uint8_t>((p ^ v) & 15);
                dirty_ = true;
                drawn(y, x, x);
            } else {
                plot_in(area, x, y, v);
            }
        }
    }
}
