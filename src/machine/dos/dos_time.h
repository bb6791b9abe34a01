// The DOS time services: the time of day on a clock of the machine's own,
// the calendar time, and delays on the machine's timeline.
#pragma once
#include <cstdint>

#include "machine/bios/bios_data.h"
#include "machine/clock.h"
#include "machine/machine.h"

class DosTime {
public:
    // The time of day starts at the host's local time and then follows the
    // BIOS tick count.
    DosTime(Clock& clock, BiosData& bios);

    dos::Time get_time() const;
    void set_time(const dos::Time& t);   // ignored unless valid
    long calendar_time() const;          // the host's, in seconds

    // Waits on the machine clock; input does not end them early.
    void delay(unsigned milliseconds);
    void sleep(unsigned seconds);

private:
    void set_time_from_host();
    void wait(double seconds);

    Clock& clock_;
    BiosData& bios_;
    long long day_base_ = 0;   // hundredths after midnight at base_ticks_
    uint32_t base_ticks_ = 0;
};
