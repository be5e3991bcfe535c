#include "AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local int armedDepth = 0;
thread_local size_t allocationCount = 0;
thread_local size_t freeCount = 0;

void* allocate (std::size_t size)
{
    if (armedDepth > 0)
        ++allocationCount;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t align)
{
    if (armedDepth > 0)
        ++allocationCount;
    auto alignment = static_cast<std::size_t> (align);
    auto rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc (alignment, rounded == 0 ? alignment : rounded))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (p != nullptr && armedDepth > 0)
        ++freeCount;
    std::free (p);
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

namespace murmel::test
{
AllocationGuard::AllocationGuard()
    : startAllocations (allocationCount), startFrees (freeCount)
{
    ++armedDepth;
}

AllocationGuard::~AllocationGuard() { --armedDepth; }

size_t AllocationGuard::allocations() const { return allocationCount - startAllocations; }
size_t AllocationGuard::frees() const { return freeCount - startFrees; }
} // namespace murmel::test
