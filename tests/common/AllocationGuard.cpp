/*
 * Replaces the global operator new and delete, and in builds without a sanitizer the C allocator
 * too, with versions that count before passing the request on. Counting happens only while a guard
 * is alive on the same thread, since the depth and the totals are thread-local. The totals are
 * never reset: a guard remembers them at construction and reports the difference, so guards can
 * nest and the outer one also sees what the inner one saw. The raw functions bypass the counted
 * malloc and free, so one operator new counts once.
 */
#include "AllocationGuard.h"

#include <cstdlib>
#include <new>

// The guard counts every heap request of the armed thread: operator new and, in
// builds without a sanitizer (which bring their own allocator), the C allocator
// too, since the framework's buffers and MIDI messages allocate with malloc.
namespace
{
thread_local int armedDepth = 0;
thread_local size_t allocationCount = 0;
thread_local size_t freeCount = 0;
thread_local size_t allocatedBytes = 0;
thread_local bool trapOnAllocation = false; // MURMEL_TRAP_ALLOCATION=1 stops in the debugger

// Runs before the request is served, so a request that then fails is counted as well.
inline void countAllocation (size_t bytes) noexcept
{
    if (armedDepth > 0)
    {
        if (trapOnAllocation)
            __builtin_trap();
        ++allocationCount;
        allocatedBytes += bytes;
    }
}

// Freeing null is not counted. Freeing a block allocated before the guard was armed is, so frees
// can exceed allocations.
inline void countFree (void* p) noexcept
{
    if (p != nullptr && armedDepth > 0)
        ++freeCount;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define MURMEL_COUNT_MALLOC 0
#else
 #define MURMEL_COUNT_MALLOC 1
#endif

#if MURMEL_COUNT_MALLOC
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size)
{
    countAllocation (size);
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    countAllocation (count * size);
    return __libc_calloc (count, size);
}

// Counts as one allocation of the whole new size, not of the growth, and not as a free: growing
// from 100 to 200 bytes adds 200.
void* realloc (void* p, size_t size)
{
    countAllocation (size);
    return __libc_realloc (p, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    countAllocation (size);
    return __libc_memalign (alignment, size);
}

void* memalign (size_t alignment, size_t size)
{
    countAllocation (size);
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    countAllocation (size);
    auto* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    *result = p;
    return 0;
}

void free (void* p)
{
    countFree (p);
    __libc_free (p);
}
}

namespace
{
void* rawAllocate (std::size_t size) { return __libc_malloc (size); }
void* rawAllocateAligned (std::size_t alignment, std::size_t size) { return __libc_memalign (alignment, size); }
void rawFree (void* p) { __libc_free (p); }
} // namespace
#else
namespace
{
void* rawAllocate (std::size_t size) { return std::malloc (size); }
void* rawAllocateAligned (std::size_t alignment, std::size_t size)
{
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at 64 become 163 / 64 * 64 = 128.
    return std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment);
}
void rawFree (void* p) { std::free (p); }
} // namespace
#endif

namespace
{
void* allocate (std::size_t size)
{
    countAllocation (size);
    // malloc may answer null for zero bytes, which would look like a failure here, so one byte is
    // asked for. The count above still records 0 bytes.
    if (void* p = rawAllocate (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t align)
{
    countAllocation (size);
    auto alignment = static_cast<std::size_t> (align);
    if (void* p = rawAllocateAligned (alignment, size == 0 ? alignment : size))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    countFree (p);
    rawFree (p);
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // This form must report failure as null, so the bad_alloc thrown by allocate stops here.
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
// A guard must be destroyed on the thread that created it, because the depth it raises and lowers
// is that thread's own.
AllocationGuard::AllocationGuard()
    : startAllocations (allocationCount), startFrees (freeCount), startBytes (allocatedBytes)
{
    trapOnAllocation = std::getenv ("MURMEL_TRAP_ALLOCATION") != nullptr;
    ++armedDepth;
}

AllocationGuard::~AllocationGuard() { --armedDepth; }

size_t AllocationGuard::allocations() const { return allocationCount - startAllocations; }
size_t AllocationGuard::frees() const { return freeCount - startFrees; }
size_t AllocationGuard::bytesAllocated() const { return allocatedBytes - startBytes; }
} // namespace murmel::test
