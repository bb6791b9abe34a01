// Filled areas: bar and flood fill, in the fill colour (colour 0 for the
// empty fill), always in copy mode.
#include <algorithm>
#include <utility>
#include <vector>

#include "machine/graphics/graphics.h"
#include "machine/graphics/graphics_drawing.h"
#include "machine/machine.h"

namespace {
int fill_colour(int pattern, int color) { return pattern == gfx::EMPTY_FILL ? 0 : color; }
}   // namespace

void Graphics::bar(int left, int top, int right, int bottom)
{
    Drawing d(*this);
    long long l = static_cast<long long>(std::min(left, right)) + viewport_.left;
    long long r = static_cast<long long>(std::max(left, right)) + viewport_.left;
    long long t = static_cast<long long>(std::min(top, bottom)) + viewport_.top;
    long long b = static_cast<long long>(std::max(top, bottom)) + viewport_.top;
    const Rect area = clip_rect();
    l = std::max<long long>(l, area.left);
    r = std::min<long long>(r, area.right);
    t = std::max<long long>(t, area.top);
    b = std::min<long long>(b, area.bottom);
    const int c = fill_colour(fill_pattern_, fill_color_);
    if (l > r) return;
    for (long long y = t; y <= b; ++y) fill_span(static_cast<int>(y), static_cast<int>(l), static_cast<int>(r), c);
}

// Fills the 4-connected region around the seed that is not of the border
// colour, as far as the clip area reaches. Lines are 8-connected, so a
// region fenced by lines of the border colour never leaks diagonally.
void Graphics::flood_fill(int x, int y, int border)
{
    Drawing d(*this);
    const Rect area = clip_rect();
    const long long sx = static_cast<long long>(x) + viewport_.left;
    const long long sy = static_cast<long long>(y) + viewport_.top;
    if (sx < area.left || sx > area.right || sy < area.top || sy > area.bottom) return;
    const uint8_t edge = static_cast<uint8_t>(border & 15);
    const int c = fill_colour(fill_pattern_, fill_color_);

    // A pixel is visited when it carries this fill's stamp, so that no fill
    // has to clear (or allocate) a map of the screen first.
    if (fill_seen_.empty()) fill_seen_.assign(static_cast<std::size_t>(WIDTH) * HEIGHT, 0);
    if (++fill_stamp_ == 0) {
        std::fill(fill_seen_.begin(), fill_seen_.end(), 0);
        fill_stamp_ = 1;
    }
    const uint32_t stamp = fill_stamp_;
    auto at = [](int px, int py) { return static_cast<std::size_t>(py) * WIDTH + static_cast<std::size_t>(px); };
    auto open = [&](int px, int py) { return fill_seen_[at(px, py)] != stamp && screen_[at(px, py)] != edge; };

    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(static_cast<int>(sx), static_cast<int>(sy));
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        if (!open(px, py)) continue;
        int l = px, r = px;
        while (l > area.left && open(l - 1, py)) --l;
        while (r < area.right && open(r + 1, py)) ++r;
        std::fill(fill_seen_.begin() + at(l, py), fill_seen_.begin() + at(r, py) + 1, stamp);
        fill_span(py, l, r, c);
        // One seed for each run of open pixels in the rows above and below.
        for (int ny : {py - 1, py + 1}) {
            if (ny < area.top || ny > area.bottom) continue;
            bool in_run = false;
            for (int i = l; i <= r; ++i) {
                bool o = open(i, ny);
                if (o && !in_run) stack.emplace_back(i, ny);
                in_run = o;
            }
        }
    }
}
