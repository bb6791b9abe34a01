#include "editing/sample_edits.h"

#include <algorithm>
#include <cstring>

#include "core/state/state.h"

namespace edits {

namespace {
// A range cut to the block: [from, to) with from <= to <= BLOCK_SIZE.
void clip_to_block(unsigned& from, unsigned& to)
{
    to = std::min(to, BLOCK_SIZE);
    from = std::min(from, to);
}
}   // namespace

uint16_t column_to_position(int column, uint16_t length)
{
    const double p = column * (length / 640.0);
    if (p <= 0) return 0;
    if (p >= BLOCK_SIZE) return BLOCK_SIZE;
    return static_cast<uint16_t>(p);
}

int position_to_column(unsigned position, uint16_t length)
{
    if (length == 0) return 0;
    const double c = position / (length / 640.0);
    return c >= 65535.0 ? 65535 : static_cast<int>(c);
}

unsigned mark_position(unsigned mark, int zoomed, uint16_t wave_pos) { return zoomed == 1 ? mark : wave_pos + mark; }

uint16_t copy_range(const uint8_t* wave, unsigned from, unsigned to, uint8_t* buffer)
{
    clip_to_block(from, to);
    std::memmove(buffer, wave + from, to - from);
    return static_cast<uint16_t>(to - from);
}

uint16_t append_range(const uint8_t* wave, unsigned from, unsigned to, uint8_t* buffer, uint16_t size)
{
    clip_to_block(from, to);
    const unsigned room = BLOCK_SIZE - size;
    const unsigned n = std::min(to - from, room);
    std::memmove(buffer + size, wave + from, n);
    return static_cast<uint16_t>(size + n);
}

void flat_range(uint8_t* wave, unsigned from, unsigned to)
{
    clip_to_block(from, to);
    std::memset(wave + from, 128, to - from);
}

unsigned delete_range(uint8_t* wave, uint16_t& length, unsigned from, unsigned to)
{
    // Positions at and beyond the end are not part of the sample: removing
    // them must not shorten it.
    to = std::min<unsigned>(to, length);
    from = std::min(from, to);
    const unsigned w = to - from;
    for (unsigned s = to; s < length; ++s) wave[s - w] = wave[s];
    length = static_cast<uint16_t>(length - w);
    return w;
}

uint16_t wave_pos_after_delete(uint16_t wave_pos, unsigned removed)
{
    if (wave_pos <= 320) return wave_pos;
    return wave_pos > removed ? static_cast<uint16_t>(wave_pos - removed) : 0;
}

unsigned insert_block(uint8_t* wave, uint16_t& length, unsigned at, const uint8_t* buffer, uint16_t size)
{
    at = std::min<unsigned>(at, length);
    const unsigned n = std::min<unsigned>(size, BLOCK_SIZE - length);
    for (unsigned s = length; s > at; --s) wave[s - 1 + n] = wave[s - 1];
    std::memcpy(wave + at, buffer, n);
    length = static_cast<uint16_t>(length + n);
    return n;
}

std::vector<PreviewPoint> preview_points(const uint8_t* buffer, uint16_t size)
{
    std::vector<PreviewPoint> points;
    points.reserve(size);
    // Single precision, as the preview always was: a long buffer's summed
    // steps may land a column either side of the box's last one.
    float x = 501.0f;
    const float step = size <= 100 ? 1.0f : 100.0f / size;
    for (unsigned k = 0; k < size; ++k) {
        points.push_back({static_cast<int>(x), 451 - buffer[k] / 3});
        x += step;
    }
    return points;
}

}   // namespace edits
