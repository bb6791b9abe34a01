/*
 * Keeps a test's body in a file-level variable for the argument-free program the host starts,
 * which polls the mouse for ever once the body returns.
 */
#include "screen_support.h"

namespace {
std::function<void()> program_body;

void program()
{
    program_body();
    for (;;)
        mouse::status();
}
}  // namespace

void run_on_program_thread(ScriptHost& host, std::function<void()> body)
{
    program_body = std::move(body);
    host.start(program);
}
