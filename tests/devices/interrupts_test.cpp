// The vector table of each machine variant, and the interrupt flag.
#include <gtest/gtest.h>

#include <string>

#include "machine/devices/interrupts.h"

namespace {
void handler_a() {}
void handler_b() {}

// Stops at the first byte peek refuses, so the result can be shorter than n, and is empty where
// nothing is readable. The cast wraps the offset within its 64 KB segment.
std::string peek_text(const Interrupts& in, uint16_t seg, uint16_t off, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        uint8_t v = 0;
        if (!in.peek(seg, static_cast<uint16_t>(off + i), v)) break;
        s += static_cast<char>(v);
    }
    return s;
}
}   // namespace

TEST(Interrupts, PowerOnVectorsOfEachVariant)
{
    struct Case {
        bool foreign, emm;
        uint16_t seg1c, off1c;
        bool emm_vector;
    };
    // The first flag changes only the tick vector, 1Ch; the second changes only 67h and what can
    // be read at the driver's segment.
    const Case cases[] = {
        {false, false, 0xF000, 0xFF53, false},
        {true, false, 0x9E00, 0x0123, false},
        {false, true, 0xF000, 0xFF53, true},
    };
    for (const Case& c : cases) {
        Interrupts in(c.foreign, c.emm);
        Vector tick = in.get(0x1C);
        EXPECT_EQ(tick.segment, c.seg1c);
        EXPECT_EQ(tick.offset, c.off1c);
        EXPECT_EQ(tick.handler, nullptr);
        Vector emm = in.get(0x67);
        if (c.emm_vector) {
            EXPECT_NE(emm.segment, 0);
            EXPECT_LT(emm.segment, 0xF000);
            // Programs commonly detect an expanded memory driver this way: they take the segment
            // of vector 67h and read the device name at offset 0Ah.
            EXPECT_EQ(peek_text(in, emm.segment, 0x0A, 3), "EMM");
        } else {
            EXPECT_EQ(emm.segment, 0);
            EXPECT_EQ(emm.offset, 0);
            EXPECT_EQ(peek_text(in, Interrupts::kDriverSegment, 0x0A, 3), "");
        }
        EXPECT_EQ(in.get(0x08).segment, 0);
        // Vectors run from 0 to 255, so -1 and 256 are the nearest numbers outside; both read as
        // segment 0.
        EXPECT_EQ(in.get(-1).segment, 0);
        EXPECT_EQ(in.get(256).segment, 0);
    }
}

TEST(Interrupts, ProgramHandlersGetAProgramSegmentAndTheOldVectorComesBack)
{
    Interrupts in(false, false);
    Vector old = in.get(0x1C);
    in.set(0x1C, handler_a);
    Vector a = in.get(0x1C);
    EXPECT_EQ(a.segment, Interrupts::kProgramSegment);
    EXPECT_EQ(a.handler, handler_a);
    in.set(0x1C, handler_b);
    // The offset tells handlers apart, so code comparing segment and offset can see whether its
    // own handler is still installed.
    EXPECT_NE(in.get(0x1C).offset, a.offset) << "two handlers, two addresses";
    in.set(0x1C, handler_a);
    EXPECT_EQ(in.get(0x1C).offset, a.offset) << "the same handler, the same address";
    // Putting back the saved Vector restores segment, offset and the null handler together, so
    // handler_a is no longer attached.
    in.set(0x1C, old);
    Vector back = in.get(0x1C);
    EXPECT_EQ(back.segment, 0xF000);
    EXPECT_EQ(back.offset, 0xFF53);
    EXPECT_EQ(back.handler, nullptr);
    in.set(300, handler_a);   // no such vector: ignored
}

TEST(Interrupts, TheFlagIsNotACounter)
{
    Interrupts in(false, false);
    EXPECT_TRUE(in.enabled());
    in.disable();
    in.disable();   // a second disable does not nest
    EXPECT_FALSE(in.enabled());
    in.enable();   // one enable turns them on, like STI
    // A nesting count would go from 2 to 1 here and leave interrupts off.
    EXPECT_TRUE(in.enabled());
}

TEST(Interrupts, HandlersBracketingThemselvesLeaveTheProgramsFlagAlone)
{
    Interrupts in(false, false);
    EXPECT_FALSE(in.in_interrupt());
    bool inside = false, enabled_inside = false;
    // The lambda runs as a handler before service returns, so the captured results can be checked
    // straight after. They are stored inside because in_interrupt() is false again by then.
    in.service([&] {
        in.disable();   // what an output routine does on entry
        inside = in.in_interrupt();
        enabled_inside = in.enabled();
        in.enable();
    });
    EXPECT_TRUE(inside);
    EXPECT_TRUE(enabled_inside) << "a handler's disable does not touch the program's flag";
    EXPECT_FALSE(in.in_interrupt());
    EXPECT_TRUE(in.enabled());

    // Nor does its enable turn interrupts on for a program that has them off.
    in.disable();
    // The flag stays off through the handler's enable; only the program's own enable, outside
    // service, turns it on again.
    in.service([&] { in.enable(); });
    EXPECT_FALSE(in.enabled());
    in.enable();
    EXPECT_TRUE(in.enabled());
}
