// The title screen's checks on the machine variants, and the exits they take.
#include <gtest/gtest.h>

#include <string>

#include "../support/scripted_program.h"
#include "../support/screen_text.h"
#include "../support/timeline.h"
#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"
#include "machine/machine_impl.h"
#include "startup/intro.h"
#include "startup/credits.h"

namespace {

// Runs intro on simulated machines that differ in sound card, mouse, display, tick handler or
// memory manager, and judges it by the screen, the port writes, the printed text and the globals
// it sets. A typical test starts intro_then_stop in a ScriptHost, waits until the program is idle
// at a prompt, reads the screen, then sends the click or key that lets it go on. The exit status
// tells the two ways out apart: 7 means intro returned, 1 means it ended the program itself.
const TextStyle small{gfx::SMALL_FONT, 1, 1, 1, 1};

// intro, then a recognisable end so that the test sees intro returned.
void intro_then_stop()
{
    intro();
    dos::cputs("intro returned\n");
    dos::exit(7);
}

// The base ports the card search may try, the same set as the full lists in the search test below.
// A port added to the search must be added here too, or its resets are dropped from the trace
// unnoticed.
bool is_candidate(int base)
{
    for (int p : {0x210, 0x220, 0x240, 0x250, 0x260, 0x280, 0x288, 0x290, 0x2A0, 0x300, 0x310, 0x384, 0x388, 0x38C})
        if (p == base) return true;
    return false;
}

// Without a line end, find gives npos and substr returns the whole text.
std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

// Cyan pixels on the intro text frame's left edge (116 rows when solid).
int frame_column(ScriptHost& host)
{
    int cyan = 0;
    // Both ends count, so 290 - 175 + 1 = 116 rows; each comparison adds 1 for a cyan pixel and 0
    // for any other.
    for (int y = 175; y <= 290; ++y) cyan += host.pixel(350, y) == 3;
    return cyan;
}

using IntroTest = FreshState;

}   // namespace

TEST_F(IntroTest, NormalMachineShowsItsFindingsAndWaitsForAClick)
{
    ScriptHost host;
    host.start(intro_then_stop);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(text_mismatches(host, 10, 10, "Analyzing system hardware........", 15, small), 0);
    EXPECT_EQ(text_mismatches(host, 310, 30, "LPTs found:", 15, small), 0);
    EXPECT_EQ(text_mismatches(host, 380, 30, "Found LPT1", 15, small), 0);
    EXPECT_EQ(text_mismatches(host, 438, 30, " & LPT2", 15, small), 0);
    EXPECT_EQ(text_mismatches(host, 400, 50, "mouse installed", 15, small), 0);
    EXPECT_EQ(text_mismatches(host, 310, 70, "Video mode: 640 x 480", 15, small), 0);
    EXPECT_EQ(text_mismatches(host, 420, 110, "Found soundcard", 15, small), 0);
    EXPECT_EQ(text_mismatches(host, 310, 160, "Press mouse button to continue....", 15, small), 0);
    // The title in double height, white over its dark grey shadow.
    EXPECT_EQ(text_mismatches(host, 200, 318, title, 15, {gfx::SMALL_FONT, 1, 1, 2, 1}), 0);
    EXPECT_EQ(host.pixel(100, 100), 8);   // grid over the scope square
    EXPECT_EQ(host.pixel(105, 105), 7);
    // The intro text frame, solid: it turns dotted only after 2,000 polls.
    EXPECT_EQ(frame_column(host), 116);
    EXPECT_FALSE(host.exited());

    // The click ends the wait at the prompt; status 7 then proves that intro came back to its
    // caller.
    host.click(320, 240);
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(host.exit_status(), 7);
    EXPECT_EQ(lpt1, 0x378);
    EXPECT_EQ(lpt2, 0x278);
    EXPECT_EQ(lpt, lpt1);
    EXPECT_EQ(sb_port, 0x220);
    EXPECT_EQ(timer_speed, 100);
    EXPECT_EQ(step_rate, 1);
}

TEST_F(IntroTest, FrameTurnsDottedAtPoll2000AndSolidAgain1000PollsLater)
{
    ScriptHost host;
    host.start(intro_then_stop);
    ASSERT_TRUE(host.wait_idle());
    // The card search ends at 203 ms: a 1 ms delay, 100 failed resets at
    // 210h and the one at 220h, each two 1 ms delays (1,193 cycles each).
    // The click wait's first poll answers then, every further one after
    // its 1 ms wait. Dotted, the left edge shows two rows in four, with the
    // top and bottom edges across it: 60 of the 116 rows.
    const uint64_t first_poll = 203 * 1193;
    // Polls count from 1, so poll(1) is first_poll itself, 242,179 cycles. poll(2000) is 1,999
    // waits later: 242,179 + 1,999 * 1,193 = 2,626,986.
    auto poll = [&](uint64_t n) { return first_poll + (n - 1) * 1193; };
    const struct {
        uint64_t at;
        int cyan;
    } moments[] = {
        {poll(2000) - 1, 116}, {poll(2000), 60}, {poll(3000) - 1, 60}, {poll(3000), 116}, {poll(4000), 60},
    };
    // One run serves all the moments, so they must stay in ascending order. The pairs one cycle
    // apart pin each change to its exact poll: still 116 rows at poll(2000) - 1, and 60 at
    // poll(2000).
    for (const auto& m : moments) {
        wait_until(host, m.at);
        EXPECT_EQ(frame_column(host), m.cyan) << "at cycle " << m.at;
    }
    EXPECT_FALSE(host.exited());
}

TEST_F(IntroTest, SoundBlasterSearchStopsAtTheCardOrTriesEveryPort)
{
    struct Case {
        uint16_t card;
        std::vector<uint16_t> tried;
        const char* found;
    };
    const Case cases[] = {
        {0x220, {0x210, 0x220}, "Found soundcard"},
        {0x38C,
         {0x210, 0x220, 0x240, 0x250, 0x260, 0x280, 0x288, 0x290, 0x2A0, 0x300, 0x310, 0x384, 0x388, 0x38C},
         "Found soundcard"},
        {0,
         {0x210, 0x220, 0x240, 0x250, 0x260, 0x280, 0x288, 0x290, 0x2A0, 0x300, 0x310, 0x384, 0x388, 0x38C},
         "No soundcard"},
    };
    for (const Case& c : cases) {
        // Several programs run within one test here, so the globals are reset for each; otherwise
        // the sb_port of the case before could pass for this one's result.
        reset_state();
        MachineConfig config = test_config("");
        config.sound_blaster_port = c.card;
        ScriptHost host(config);
        // Tracing starts before the program does, so that the first reset at 210h is in the
        // record.
        host.machine().ports.start_trace();
        host.start(intro_then_stop);
        ASSERT_TRUE(host.wait_idle());
        std::vector<uint16_t> reset_ports;
        // A reset shows as a 1 written to base + 6: a write to 226h gives 226h - 6 = 220h, which
        // is a candidate. Other port traffic fails one of the three conditions.
        for (const auto& a : host.machine().ports.trace())
            if (a.write && a.value == 1 && is_candidate(a.port - 6)) {
                uint16_t base = a.port - 6;
                // Repeated resets of one port fold into a single entry, as with the 100 tries at
                // 210h. Only neighbours fold, so a search that came back to an earlier port would
                // still show up as a difference.
                if (reset_ports.empty() || reset_ports.back() != base) reset_ports.push_back(base);
            }
        EXPECT_EQ(reset_ports, c.tried) << std::hex << c.card;
        // With no card the case's port is 0, and sb_port must be 0 as well.
        EXPECT_EQ(sb_port, c.card);
        EXPECT_EQ(text_mismatches(host, 420, 110, c.found, 15, small), 0) << c.found;
    }
}

TEST_F(IntroTest, MemoryManagerHalvesTheTickRate)
{
    MachineConfig config = test_config();
    config.memory_manager = true;
    ScriptHost host(config);
    host.start(intro_then_stop);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(text_mismatches(host, 310, 130, "Detected some type of memory manager.", 14, small), 0);
    EXPECT_EQ(text_mismatches(host, 310, 145, "Speed playback adjusted accordingly.", 14, small), 0);
    host.click(320, 240);
    ASSERT_TRUE(host.wait_exit());
    // Both values are double those of the normal machine, which ends with 100 and 1.
    EXPECT_EQ(timer_speed, 200);
    EXPECT_EQ(step_rate, 2);
}

TEST_F(IntroTest, MissingHardwareEndsThroughTheExitTextAfterAKey)
{
    struct Case {
        const char* what;
        void (*vary)(MachineConfig&);
        // Each entry is a screen position (x, y), then the text expected there and its colour.
        std::vector<std::pair<std::pair<int, int>, std::pair<const char*, int>>> texts;
    };
    const Case cases[] = {
        {"no mouse",
         [](MachineConfig& c) { c.mouse_present = false; },
         {{{400, 50}, {"no mouse present", 14}}, {{310, 100}, {"Press ENTER to return to DOS", 15}}}},
        {"foreign tick handler",
         [](MachineConfig& c) { c.foreign_tick_handler = true; },
         {{{310, 130}, {"Something using timer tick. Screen Saver??", 14}},
          {{310, 145}, {"Remove TSR and restart ZEB.", 14}},
          {{310, 160}, {"Press ENTER to return to DOS", 15}}}},
    };
    for (const Case& c : cases) {
        // As in the card search, each case needs fresh globals.
        reset_state();
        MachineConfig config = test_config();
        c.vary(config);
        ScriptHost host(config);
        host.start(intro_then_stop);
        ASSERT_TRUE(host.wait_idle()) << c.what;
        for (const auto& t : c.texts)
            EXPECT_EQ(text_mismatches(host, t.first.first, t.first.second, t.second.first, t.second.second, small), 0)
                << c.what << ": " << t.second.first;
        EXPECT_FALSE(host.exited());
        // The way out here is ENTER, not a click: one of the machines has no mouse to click with.
        host.key(KEY_ENTER);
        ASSERT_TRUE(host.wait_exit()) << c.what;
        // Status 1, not 7: intro must not return to its caller on these machines.
        EXPECT_EQ(host.exit_status(), 1);
        EXPECT_FALSE(host.machine().graphics.graphics_on());
        EXPECT_EQ(first_line(host.output()), "ZEB 1.0  -  the 8-bit sample editor") << c.what;
        EXPECT_NE(host.output().find("Thank you for using ZEB"), std::string::npos);
    }
}

TEST_F(IntroTest, EgaDisplayRunsTheChecksThenRefusesAfterTheClick)
{
    MachineConfig config = test_config();
    config.ega_display = true;
    ScriptHost host(config);
    host.start(intro_then_stop);
    ASSERT_TRUE(host.wait_idle());
    EXPECT_EQ(text_mismatches(host, 310, 70, "Video mode: 640 x 350", 15, small), 0);
    host.click(320, 240);
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(host.exit_status(), 1);
    // The whole output is compared, so "intro returned" cannot have been printed.
    EXPECT_EQ(host.output(), "ZEB 1.0  -  the 8-bit sample editor\n\nYou do not have VGA support!\nReturning to DOS");
}

TEST_F(IntroTest, GraphicsErrorIsPrintedBeforeTheExitText)
{
    MachineConfig config = test_config();
    config.graphics_fails = true;
    ScriptHost host(config);
    host.start(intro_then_stop);
    // No click or key is sent: this exit must come without waiting for input.
    ASSERT_TRUE(host.wait_exit());
    EXPECT_EQ(host.exit_status(), 1);
    std::string out = host.output();
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed before the error.
    EXPECT_EQ(out.rfind("Graphics error: ", 0), 0u) << out;
    EXPECT_NE(out.find("\nZEB 1.0  -  the 8-bit sample editor\n"), std::string::npos);
}
