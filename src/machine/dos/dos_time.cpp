// Time of day on a clock of the machine's own, driven by the BIOS tick
// count: each tick is 65,536 / 1,193,182 s, the period of the power-on
// timer rate. While a program runs the timer faster the clock runs fast
// too, as it did on the old machine. Setting it never touches the host.
#include <ctime>

#include "machine/dos/dos_time.h"
#include "machine/rates.h"

namespace {
constexpr long long DAY = 8640000;   // hundredths
// Hundredths of a second after `ticks` ticks of 65,536 / 1,193,182 s.
long long tick_hundredths(uint32_t ticks)
{
    return static_cast<long long>(ticks) * 6553600 / static_cast<long long>(rates::kTimerHz);
}
}   // namespace

DosTime::DosTime(Clock& clock, BiosData& bios) : clock_(clock), bios_(bios) { set_time_from_host(); }

void DosTime::set_time_from_host()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    day_base_ = (local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec) * 100;
    base_ticks_ = bios_.ticks();
}

dos::Time DosTime::get_time() const
{
    uint32_t elapsed = bios_.ticks() - base_ticks_;   // wraps like the counter
    long long hundredths = (day_base_ + tick_hundredths(elapsed)) % DAY;
    dos::Time t;
    t.hundredths = static_cast<int>(hundredths % 100);
    long long secs = hundredths / 100;
    t.second = static_cast<int>(secs % 60);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.hour = static_cast<int>(secs / 3600 % 24);
    return t;
}

void DosTime::set_time(const dos::Time& t)
{
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59 ||
        t.hundredths < 0 || t.hundredths > 99)
        return;
    day_base_ = (t.hour * 3600LL + t.minute * 60LL + t.second) * 100 + t.hundredths;
    base_ticks_ = bios_.ticks();
}

long DosTime::calendar_time() const { return static_cast<long>(std::time(nullptr)); }

void DosTime::delay(unsigned milliseconds) { wait(milliseconds / 1000.0); }

void DosTime::sleep(unsigned seconds) { wait(seconds); }

void DosTime::wait(double seconds)
{
    const uint64_t until = clock_.cycles() + Clock::cycles_for(seconds);
    // A wake-up for input ends a sleep early; a delay goes on to its end.
    while (clock_.cycles() < until) clock_.sleep_to(until);
}
