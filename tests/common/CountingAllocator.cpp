// Replaces the global allocation operators of the program that compiles it.
#include "common/CountingAllocator.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#ifdef _WIN32
 #include <malloc.h>
#endif

namespace
{
    // Set only by a CountAllocations scope on its own thread, so other threads' allocations go
    // uncounted. The counter below is shared and atomic, so several counting threads add into one
    // total.
    thread_local bool countingAllocations = false;
    std::atomic<int> allocationsWhileCounting { 0 };

    void* allocate (std::size_t size)
    {
        if (countingAllocations)
            allocationsWhileCounting.fetch_add (1);
        // A request for zero bytes becomes one byte, so a null from malloc can only mean failure,
        // and failure throws std::bad_alloc.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t align)
    {
        if (countingAllocations)
            allocationsWhileCounting.fetch_add (1);
        // posix_memalign needs an alignment that is a multiple of sizeof (void*). For example,
        // with 8-byte pointers a requested alignment of 4 becomes 8.
        const auto a = std::max ((std::size_t) align, sizeof (void*));
       #ifdef _WIN32
        if (void* p = _aligned_malloc (size == 0 ? a : size, a))
            return p;
       #else
        void* p = nullptr;
        // A zero-size request asks for one alignment's worth of bytes, so a real block comes back.
        if (posix_memalign (&p, a, size == 0 ? a : size) == 0)
            return p;
       #endif
        throw std::bad_alloc();
    }

    // Windows keeps aligned blocks apart: they go back through _aligned_free.
    void releaseAligned (void* p) noexcept
    {
       #ifdef _WIN32
        _aligned_free (p);
       #else
        std::free (p);
       #endif
    }
}

namespace countingalloc
{
    CountAllocations::CountAllocations() { countingAllocations = true; }
    CountAllocations::~CountAllocations() { countingAllocations = false; }

    int counted() noexcept { return allocationsWhileCounting.load(); }
    // This clears the total but does not end any scope; threads still inside CountAllocations keep
    // adding to it.
    void reset() noexcept { allocationsWhileCounting = 0; }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn the std::bad_alloc thrown by allocate into a null return.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// Plain and sized deletes free with std::free, matching the std::malloc in allocate.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
// Aligned deletes must go through releaseAligned to match allocateAligned.
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
