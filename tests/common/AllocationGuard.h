#pragma once

#include <cstddef>

namespace murmel::test
{

/** Counts heap allocations and frees made on the calling thread while an instance
    is alive: operator new and delete always, and malloc, calloc, realloc and free
    in builds without a sanitizer. */
class AllocationGuard
{
public:
    AllocationGuard();
    ~AllocationGuard();

    AllocationGuard (const AllocationGuard&) = delete;
    AllocationGuard& operator= (const AllocationGuard&) = delete;

    size_t allocations() const;
    size_t frees() const;

    /** The bytes those allocations asked for, added up: work that copies a growing
        buffer again and again shows here as a square, where a count stays flat. */
    size_t bytesAllocated() const;

private:
    size_t startAllocations, startFrees, startBytes;
};

} // namespace murmel::test
