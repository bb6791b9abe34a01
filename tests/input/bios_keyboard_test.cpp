// BIOS data area and the keyboard.
#include <gtest/gtest.h>

#include <thread>

#include "machine/bios/bios_data.h"
#include "machine/halt.h"
#include "machine/input/keyboard.h"
#include "../support/program_thread.h"

TEST(BiosData, PortBasesAndVideoModeFollowTheVariant)
{
    struct Case {
        bool lpt2, ega;
        uint16_t lpt2_base;
        uint8_t mode;
    } cases[] = {{true, false, 0x278, 0x12}, {false, false, 0, 0x12}, {true, true, 0x278, 0x10}};
    for (const Case& c : cases) {
        MachineConfig config;
        config.lpt2_present = c.lpt2;
        config.ega_display = c.ega;
        BiosData bios(config);
        EXPECT_EQ(bios.peek_word(0x40, 0x08), 0x378);
        EXPECT_EQ(bios.peek_word(0x40, 0x0A), c.lpt2_base);
        EXPECT_EQ(bios.peek_byte(0x40, 0x49), c.mode);
    }
}

TEST(BiosData, TickCountIsReadByAnyAddressOfTheArea)
{
    BiosData bios{MachineConfig{}};
    for (int i = 0; i < 0x1234; ++i) bios.tick();
    EXPECT_EQ(bios.peek_byte(0x40, 0x6C), 0x34);
    EXPECT_EQ(bios.peek_byte(0x40, 0x6D), 0x12);
    EXPECT_EQ(bios.peek_byte(0x0000, 0x046C), 0x34);   // absolute address 46Ch
    EXPECT_EQ(bios.peek_word(0x0040, 0x006C), 0x1234);

    // Ticks raised from another thread are all counted.
    std::thread t([&] {
        for (int i = 0; i < 10000; ++i) bios.tick();
    });
    for (int i = 0; i < 10000; ++i) bios.tick();
    t.join();
    EXPECT_EQ(bios.ticks(), 0x1234u + 20000u);
}

TEST(BiosData, OtherMemoryGoesToTheHook)
{
    BiosData bios{MachineConfig{}};
    EXPECT_EQ(bios.peek_byte(0xE000, 0x0A), 0);
    bios.set_peek_hook([](uint16_t seg, uint16_t off) -> uint8_t {
        const char* name = "EMMXXXX0";
        return seg == 0xE000 && off >= 0x0A && off < 0x12 ? name[off - 0x0A] : 0;
    });
    EXPECT_EQ(bios.peek_byte(0xE000, 0x0A), 'E');
    EXPECT_EQ(bios.peek_byte(0xE000, 0x0C), 'M');
    EXPECT_EQ(bios.peek_word(0xE000, 0x0B), 'M' | ('M' << 8));
    EXPECT_EQ(bios.peek_word(0x40, 0x08), 0x378);   // the area itself is not the hook's
}

// On a script-paced clock with no time allowed: a test either lets time
// run freely on its own thread (the machine's CPU), or moves it for a
// program on a ProgramThread.
struct KeyboardTest : ::testing::Test {
    void run_here() { clock.allow_until(~0ull); }

    Clock clock{Clock::Pace::script};
    BiosData bios{MachineConfig{}};
    Keyboard kb{clock, bios};
};

TEST_F(KeyboardTest, AsciiAndExtendedKeysReadInOrder)
{
    run_here();
    kb.host_key('a');
    kb.host_key(0, 0x4B);   // Left
    kb.host_key(13);
    kb.host_key(0, 0x4D);   // Right
    kb.host_key(27);
    kb.host_key(8);
    kb.host_key(0, 0x48);   // Up
    kb.host_key(0, 0x50);   // Down
    const int expected[] = {'a', 0, 0x4B, 13, 0, 0x4D, 27, 8, 0, 0x48, 0, 0x50};
    for (int want : expected) {
        ASSERT_TRUE(kb.key_available());
        EXPECT_EQ(kb.read_key(), want);
    }
    EXPECT_FALSE(kb.key_available());
}

TEST_F(KeyboardTest, ShiftKeysSetTheBiosShiftBits)
{
    struct Case {
        bool left, right;
        uint8_t bits;
    } cases[] = {{true, false, 2}, {false, true, 1}, {true, true, 3}, {false, false, 0}};
    bios.set_byte(0x17, 0x20);   // another flag in the byte stays as it is
    for (const Case& c : cases) {
        kb.host_shift(c.left, c.right);
        EXPECT_EQ(bios.peek_byte(0x40, 0x17), 0x20 | c.bits);
    }
}

TEST_F(KeyboardTest, ReadKeyWaitsForAKeyAndPowerOffEndsTheWait)
{
    Journal<int> keys;
    ProgramThread program(clock, [&] {
        keys.add(clock.cycles(), kb.read_key());
        kb.read_key();   // none comes
    });
    const uint64_t typed = Clock::cycles_for(0.25);
    ASSERT_TRUE(program.run_to(typed));
    EXPECT_EQ(keys.size(), 0u) << "still waiting a quarter second on";
    kb.host_key('x');
    ASSERT_TRUE(keys.wait_for(1));
    EXPECT_EQ(keys.entries()[0].value, 'x');
    EXPECT_EQ(keys.entries()[0].at, typed) << "read at the moment it was typed";

    clock.power_off();
    ASSERT_TRUE(program.finish());
    EXPECT_TRUE(program.halted());
}

TEST_F(KeyboardTest, WaitingForAKeyCountsAsIdle)
{
    {
        uint64_t read_at = 0;
        ProgramThread program(clock, [&] {
            EXPECT_EQ(kb.read_key(), 'n');
            read_at = clock.cycles();
        });
        const uint64_t key_at = Clock::cycles_for(0.010);
        ASSERT_TRUE(program.run_to(key_at));
        ASSERT_TRUE(kb.activity().wait_idle(3, kHostGuard));
        // One sleep, counted as polling would be: one quiet poll at the
        // start and one for each whole millisecond since.
        EXPECT_EQ(kb.activity().idle_polls(), 1 + key_at / Clock::cycles_for(0.001));
        kb.host_key('n');
        ASSERT_TRUE(program.finish());
        EXPECT_FALSE(program.halted());
        EXPECT_EQ(read_at, key_at) << "the key is read at the moment it came";
    }

    // A key test with nothing waiting is a quiet poll of 1 ms.
    run_here();
    uint64_t before = kb.activity().idle_polls();
    uint64_t t0 = clock.cycles();
    EXPECT_FALSE(kb.key_available());
    EXPECT_EQ(clock.cycles() - t0, Clock::cycles_for(0.001));
    EXPECT_EQ(kb.activity().idle_polls(), before + 1);
    kb.host_key('y');
    EXPECT_TRUE(kb.key_available());
    EXPECT_TRUE(kb.key_available());   // still there until read
    EXPECT_EQ(kb.activity().idle_polls(), 0u);
    EXPECT_EQ(clock.cycles() - t0, Clock::cycles_for(0.001)) << "a waiting key answers at once";
}

TEST_F(KeyboardTest, AFullBufferDropsFurtherKeysAndClearEmptiesIt)
{
    run_here();
    for (std::size_t i = 0; i < Keyboard::CAPACITY + 5; ++i) kb.host_key('A' + static_cast<int>(i % 26));
    for (std::size_t i = 0; i < Keyboard::CAPACITY; ++i) ASSERT_EQ(kb.read_key(), 'A' + static_cast<int>(i % 26));
    EXPECT_FALSE(kb.key_available());

    kb.host_key(0, 0x4B);
    EXPECT_EQ(kb.read_key(), 0);   // half of an extended key read
    kb.host_key('z');
    kb.clear();
    EXPECT_FALSE(kb.key_available());
}
