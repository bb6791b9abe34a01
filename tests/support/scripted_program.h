// Test help: a piece of the program run on the scripted host's program
// thread, and the fixture of tests that start from a fresh program state.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/state/state.h"
#include "machine/host/script/script_host.h"
#include "machine/machine.h"

// Every variable of the program at its initial value, as in a fresh run.
struct FreshState : ::testing::Test {
    void SetUp() override { reset_state(); }
};

// Runs `body` on the program thread, then polls the mouse idly for ever, so
// that the scripted host can tell when the program waits for input.
inline void run_on_program_thread(ScriptHost& host, std::function<void()> body)
{
    static std::function<void()> program_body;
    program_body = std::move(body);
    host.start([] {
        program_body();
        for (;;) mouse::status();
    });
}
