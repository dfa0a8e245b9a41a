// processBlock allocates nothing: every allocation of this program goes through the
// counting operators below, and the count must not move while blocks are processed.
#include "ChainTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    thread_local bool countingAllocations = false;
    std::atomic<int> allocationsWhileCounting { 0 };

    void* allocate (std::size_t size)
    {
        if (countingAllocations)
            allocationsWhileCounting.fetch_add (1);
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t align)
    {
        if (countingAllocations)
            allocationsWhileCounting.fetch_add (1);
        const auto a = std::max ((std::size_t) align, sizeof (void*));
       #if JUCE_WINDOWS
        if (void* p = _aligned_malloc (size == 0 ? a : size, a))
            return p;
       #else
        void* p = nullptr;
        if (posix_memalign (&p, a, size == 0 ? a : size) == 0)
            return p;
       #endif
        throw std::bad_alloc();
    }

    // Windows keeps aligned blocks apart: they go back through _aligned_free.
    void releaseAligned (void* p) noexcept
    {
       #if JUCE_WINDOWS
        _aligned_free (p);
       #else
        std::free (p);
       #endif
    }

    struct CountAllocations
    {
        CountAllocations() { countingAllocations = true; }
        ~CountAllocations() { countingAllocations = false; }
    };
}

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
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }

TEST (WendraxRealtime, CountingReallyCounts)
{
    // The counter sees an allocation made while counting (so a zero below means something).
    allocationsWhileCounting = 0;
    {
        CountAllocations counting;
        auto* p = new std::vector<float> (100);
        delete p;
    }
    EXPECT_GE (allocationsWhileCounting.load(), 1);
}

TEST (WendraxRealtime, ProcessBlockAllocatesNothing)
{
    ChainRig rig;
    rig.prepare (48000.0, 512);

    const int sizes[] = { 1, 2, 3, 7, 16, 31, 32, 33, 64, 100, 127, 128, 255, 256, 441, 512, 1000, 1024, 2048, 4096, 8192, 20000 };
    auto input = noiseSignal (20000, 17);
    juce::AudioBuffer<float> buffer (2, 20000);

    const Setting moves[] = {
        { "gainL", -12.0f }, { "polarityL", 1.0f }, { "apPhaseL", 135.0f }, { "apOrder2R", 1.0f }, { "apPhaseR", 170.0f },
        { "apFcL", 40.0f }, { "apQR", 9.0f }, { "delayL", 33.3f }, { "delayR", 50.0f }, { "panL", 40.0f },
        { "panR", -70.0f }, { "width", 320.0f }, { "asymmetry", 45.0f }, { "rotation", -20.0f }, { "trimOut", 6.0f },
        { "midGain", -9.0f }, { "sideGain", 4.0f }, { "muteMid", 1.0f }, { "muteMid", 0.0f }, { "monoMakerFreq", 2000.0f },
        { "monoMakerInt", 100.0f }, { "mono", 1.0f }, { "bypass", 1.0f }, { "bypass", 0.0f }, { "mono", 0.0f },
    };

    allocationsWhileCounting = 0;
    int round = 0;
    for (int pass = 0; pass < 3; ++pass)
        for (int n : sizes)
        {
            const auto& [id, v] = moves[(size_t) (round++) % std::size (moves)];
            rig.set (id, v);   // the host's parameter change, outside the audio callback

            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, n);
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, 0, n);
            if (round % 5 == 0)
                block.setSample (0, n / 2, std::numeric_limits<float>::quiet_NaN());   // the clean-up path too

            CountAllocations counting;
            rig.process (block);
        }

    EXPECT_EQ (allocationsWhileCounting.load(), 0);
}
