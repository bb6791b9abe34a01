// Far memory: blocks taken from the machine's budget of free memory. A
// request the budget cannot meet gets nullptr, as on a machine that is
// short of memory. Blocks come zeroed.
#pragma once
#include <cstddef>
#include <unordered_map>

class FarMemory {
public:
    explicit FarMemory(unsigned long budget_bytes);
    ~FarMemory();
    FarMemory(const FarMemory&) = delete;
    FarMemory& operator=(const FarMemory&) = delete;

    void* far_malloc(unsigned long size);   // nullptr for 0 bytes or when short
    void far_free(void* block);             // nullptr and unknown blocks are ignored
    unsigned long far_core_left() const { return budget_ - used_; }

private:
    unsigned long budget_;
    unsigned long used_ = 0;
    std::unordered_map<void*, unsigned long> blocks_;
};
