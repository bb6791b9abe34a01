// The program entry: start-up, main loop, shut-down. Never returns.
#pragma once

[[noreturn]] void zeb_main();
