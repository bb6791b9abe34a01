// Time of day, delays, far memory, console text and the random generator.
#include <atomic>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "../support/program_thread.h"
#include "machine/dos/console.h"
#include "machine/dos/far_memory.h"
#include "machine/dos/random.h"

// Exercises the DOS services that need no files: time of day, delays, far memory, console text and
// random numbers. The time tests use the fixture's clock and BIOS data, where time moves only as
// the test ticks or allows it, so exact values can be expected. The delay test runs the program on
// a second thread and lets the clock forward in steps. The remaining tests build their own objects
// and share nothing.
TEST_F(DosTree, TimeOfDayIsTheMachinesOwnAndFollowsTheTicks)
{
    time().set_time({10, 0, 0, 0});
    dos::Time t = time().get_time();
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 0);
    // 182 ticks of 65,536 / 1,193,182 s are 9.996 s, whatever rate they came at.
    for (int i = 0; i < 182; ++i) bios.tick();
    t = time().get_time();
    EXPECT_EQ(t.second, 9);
    // 9.996 s reads as 9.99: hundredths are cut off, since rounding would give 10.00.
    EXPECT_EQ(t.hundredths, 99);
    // The host clock is not touched.
    EXPECT_LE(std::labs(time().calendar_time() - static_cast<long>(std::time(nullptr))), 2);

    // Midnight wraps; impossible times are refused.
    time().set_time({23, 59, 59, 99});
    // One tick is about 0.055 s, so 23:59:59.99 becomes 0.045 s past midnight, which reads as 4
    // hundredths.
    bios.tick();
    t = time().get_time();
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 4);
    // A known good time to fall back on. Each bad one below has a single field out of range, and
    // as no tick comes between, the reading must be unchanged to the hundredth.
    time().set_time({12, 34, 56, 78});
    for (dos::Time bad :
         {dos::Time{24, 0, 0, 0}, dos::Time{1, 60, 0, 0}, dos::Time{1, 0, -1, 0}, dos::Time{1, 0, 0, 100}})
        time().set_time(bad);
    t = time().get_time();
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 34);
    EXPECT_EQ(t.second, 56);
    EXPECT_EQ(t.hundredths, 78);
}

TEST_F(DosTree, TimeOfDayStartsAtTheHostsLocalTime)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    dos::Time t = time().get_time();
    long machine = t.hour * 3600L + t.minute * 60L + t.second;
    long host = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
    long diff = std::labs(machine - host);
    // The two readings may fall on either side of midnight: 86,399 against 0 differs by 86,399,
    // though they are one second apart. A day has 86,400 s, so 86,398 or more also means within
    // two seconds.
    EXPECT_TRUE(diff <= 2 || diff >= 86398) << machine << " " << host;
}

TEST_F(DosTree, DelaysRunOnTheMachineClockAndInputDoesNotShortenThem)
{
    // Made here, on the test's thread, because time() creates the object on first use and the
    // program thread should only use it.
    DosTime& waits = time();
    // Atomic because the program thread writes them while the test's thread reads them.
    std::atomic<uint64_t> t0{0}, t1{0}, t2{0};
    ProgramThread program(clock, [&] {
        t0 = clock.cycles();
        waits.delay(500);
        t1 = clock.cycles();
        waits.sleep(1);
        t2 = clock.cycles();
    });
    // Input (a wake-up) arrives while the program waits, each time with
    // the time allowed short of the wait's end.
    for (double s : {0.2, 0.4, 0.4999, 0.7, 1.2, 1.4999}) {
        // The delay ends at 0.5 s and the sleep at 1.5 s. The first three moments fall in the
        // delay and the others in the sleep, with 0.4999 and 1.4999 just short of each end.
        ASSERT_TRUE(program.run_to(Clock::cycles_for(s)));
        EXPECT_FALSE(program.ended()) << s;
        EXPECT_EQ(clock.cycles(), Clock::cycles_for(s));
        clock.wake();
    }
    ASSERT_TRUE(program.finish());
    EXPECT_EQ(t0.load(), 0u);
    EXPECT_EQ(t1 - t0, Clock::cycles_for(0.5));
    EXPECT_EQ(t2 - t1, Clock::cycles_for(1.0));
    EXPECT_EQ(clock.cycles(), t2.load());
}

TEST(FarMemory, BlocksComeFromTheBudget)
{
    // Room for five blocks of 65,535 bytes and 100 bytes over, 327,775 in all.
    FarMemory mem(5 * 65535ul + 100);
    void* blocks[5];
    for (auto& b : blocks) {
        b = mem.far_malloc(65535);
        ASSERT_NE(b, nullptr);
    }
    EXPECT_EQ(mem.far_core_left(), 100u);
    EXPECT_EQ(mem.far_malloc(65535), nullptr);
    // One byte more than is left. A refused request takes nothing from the budget, so the 100
    // bytes can still be had below.
    EXPECT_EQ(mem.far_malloc(101), nullptr);
    void* small = mem.far_malloc(100);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(small)[99], 0);
    EXPECT_EQ(mem.far_core_left(), 0u);
    EXPECT_EQ(mem.far_malloc(1), nullptr);

    mem.far_free(blocks[2]);
    EXPECT_EQ(mem.far_core_left(), 65535u);
    mem.far_free(blocks[2]);   // twice: ignored
    mem.far_free(nullptr);
    int not_ours;
    // An address that far_malloc never gave out is ignored, and the budget does not grow.
    mem.far_free(&not_ours);
    EXPECT_EQ(mem.far_core_left(), 65535u);
    // Size 0 gives null even with 65,535 bytes free; the next request shows that the freed room
    // can be used again.
    EXPECT_EQ(mem.far_malloc(0), nullptr);
    EXPECT_NE(mem.far_malloc(65535), nullptr);
}

TEST(Console, TextIsCapturedAndDrawnThroughTheHook)
{
    Console console(false);
    std::string drawn;
    // Written before the hook is set, so it is captured but never drawn.
    console.cputs("\nmemory allocation failed in main");
    console.set_screen_hook([&](const std::string& s) { drawn += s; });
    console.cprintf("%lu free %s", 1234ul, "zeb.cfg failed");
    console.cprintf("%s", "");
    EXPECT_EQ(console.captured(), "\nmemory allocation failed in main1234 free zeb.cfg failed");
    EXPECT_EQ(drawn, "1234 free zeb.cfg failed");
    console.clear_captured();
    EXPECT_EQ(console.captured(), "");
}

TEST(Console, TheTerminalGetsControlBytesEscapedAndEveryTextAsLines)
{
    struct Case {
        std::vector<std::string> texts;
        std::string terminal;
    };
    const Case cases[] = {
        {{"Error opening drums.smp\n"}, "Error opening drums.smp\n"},
        {{"Error opening \x1B]0;owned\x07.smp\n"}, "Error opening \\x1B]0;owned\\x07.smp\n"},
        {{"Error opening \x1B[2J"}, "Error opening \\x1B[2J\n"},
        {{"Error opening real\rfake.smp\n"}, "Error opening real\\x0Dfake.smp\n"},
        {{"x\x7Fy\x01\t\x1F"}, "x\\x7Fy\\x01\\x09\\x1F\n"},
        // UTF-8: a C1 control (here CSI) is escaped, letters and a no-break
        // space are not; a byte that is no UTF-8 (a sequence cut short, Latin-1) is.
        {{"a\xC2\x9B"
          "2J \xC3\xA9\xC2\xA0\xC2"},
         "a\\xC2\\x9B2J \xC3\xA9\xC2\xA0\\xC2\n"},
        {{"caf\xE9 \x9B"
          "2J\n"},
         "caf\\xE9 \\x9B2J\n"},
        // Texts that do not end a line are ended on the terminal.
        {{"error opening ZEB.CFG", "zeb.cfg failed", "ZEB 1.0\n", "Goodbye.\n"},
         "error opening ZEB.CFG\nzeb.cfg failed\nZEB 1.0\nGoodbye.\n"},
        // A line end opening the next text is the one already given, not a blank line...
        {{"title\n", "\nYou do not have VGA support!", "\nReturning to DOS"},
         "title\n\nYou do not have VGA support!\nReturning to DOS\n"},
        {{"a", "\n", "b\n"}, "a\nb\n"},
        // ...but blank lines the program writes stay.
        {{"a", "\n\nb"}, "a\n\nb\n"},
        {{"a\n", "\n"}, "a\n\n"},
    };
    for (const Case& c : cases) {
        Console console(true);
        std::string drawn, written;
        console.set_screen_hook([&](const std::string& s) { drawn += s; });
        testing::internal::CaptureStdout();
        for (const std::string& t : c.texts) {
            console.cputs(t);
            written += t;
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.terminal) << written;
        EXPECT_EQ(console.terminal(), c.terminal) << written;
        // What the program reads back and what is drawn stay as written.
        EXPECT_EQ(console.captured(), written);
        EXPECT_EQ(drawn, written);
    }
}

TEST(Random, SeededSequencesInRange)
{
    // Each generator has its own state: the calls alternate, yet equal seeds give equal sequences.
    Random a, b;
    a.srand(42);
    b.srand(42);
    std::set<int> values;
    for (int i = 0; i < 5000; ++i) {
        int v = a.rand();
        ASSERT_EQ(v, b.rand());
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        values.insert(v);
    }
    // 5,000 even draws from 32,768 values would give about 4,640 different ones, so 4,000 leaves
    // room for chance but catches a short cycle.
    EXPECT_GT(values.size(), 4000u);
    // The set is sorted, so its ends are the largest and smallest values drawn; both ends of the
    // range must be reached.
    EXPECT_GT(*values.rbegin(), 32000);
    EXPECT_LT(*values.begin(), 700);
    b.srand(43);
    // Seeding again restarts a, so neighbouring seeds are compared from their first numbers on.
    a.srand(42);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += a.rand() == b.rand();
    EXPECT_LT(same, 5);
}
