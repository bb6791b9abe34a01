// The host clock's pace, for a machine without a sound card: the present
// may run as far as host time since begin() allows.
#pragma once
#include <atomic>
#include <chrono>

#include "machine/pace/pace.h"
#include "machine/rates.h"

class HostPace : public TimelinePace {
public:
    static constexpr uint64_t kBatch = rates::kTimerHz / 100;   // 10 ms

    Kind kind() const override { return Kind::host; }
    uint64_t horizon() const override;
    double host_wait(uint64_t need) const override;
    uint64_t batch() const override { return kBatch; }
    void begin(uint64_t present) override;

private:
    using host_clock = std::chrono::steady_clock;
    std::atomic<int64_t> base_ns_{0};   // host time at begin()
    std::atomic<uint64_t> base_cycles_{0};
};
