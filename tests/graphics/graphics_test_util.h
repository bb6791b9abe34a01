// Helpers shared by the graphics tests: a switched-on adapter and ways to
// look at regions of its screen.
#pragma once
#include <gtest/gtest.h>

#include "machine/graphics/graphics.h"
#include "machine/machine.h"

class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() { EXPECT_EQ(g.init_graph(), gfx::GR_OK); }

    // Pixels of colour `c` in the screen rectangle (l, t)-(r, b), both corners included.
    int count(int c, int l = 0, int t = 0, int r = Graphics::WIDTH - 1, int b = Graphics::HEIGHT - 1) const
    {
        int n = 0;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) n += g.pixel(x, y) == c;
        return n;
    }
    int nonzero() const { return Graphics::WIDTH * Graphics::HEIGHT - count(0); }
    std::vector<uint8_t> screen() const
    {
        std::vector<uint8_t> s(static_cast<std::size_t>(Graphics::WIDTH) * Graphics::HEIGHT);
        g.snapshot(s.data());
        return s;
    }

    Graphics g;
};
