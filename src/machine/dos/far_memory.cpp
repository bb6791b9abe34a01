/*
 * A map from each block's address to its size lets a free return the right bytes to the budget and
 * the destructor release leftovers.
 */
#include "machine/dos/far_memory.h"

#include <new>

FarMemory::FarMemory(unsigned long budget_bytes) : budget_(budget_bytes) {}

FarMemory::~FarMemory()
{
    for (auto& [block, size] : blocks_) delete[] static_cast<unsigned char*>(block);
}

void* FarMemory::far_malloc(unsigned long size)
{
    // used_ never exceeds budget_, so this subtraction cannot wrap, as a sum with size could.
    if (size == 0 || size > budget_ - used_) return nullptr;
    auto* block = new (std::nothrow) unsigned char[size]();
    if (block == nullptr) return nullptr;
    blocks_[block] = size;
    used_ += size;
    return block;
}

void FarMemory::far_free(void* block)
{
    auto it = blocks_.find(block);
    if (it == blocks_.end()) return;
    used_ -= it->second;
    delete[] static_cast<unsigned char*>(it->first);
    blocks_.erase(it);
}
