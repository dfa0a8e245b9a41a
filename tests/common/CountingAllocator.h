#pragma once

// A program that compiles common/CountingAllocator.cpp routes every allocation through counting
// operators: the allocations made on this thread inside a CountAllocations scope are counted.
namespace countingalloc
{
    struct CountAllocations
    {
        CountAllocations();
        ~CountAllocations();
        CountAllocations (const CountAllocations&) = delete;
        CountAllocations& operator= (const CountAllocations&) = delete;
    };

    // Allocations counted since the last reset (by any thread while it was counting).
    int counted() noexcept;
    void reset() noexcept;
}
