// processBlock allocates nothing: every allocation of this program goes through the counting
// operators of common/CountingAllocator.cpp, and the count must not move while blocks are processed.
#include "ChainTestRig.h"

#include <gtest/gtest.h>

#include "common/CountingAllocator.h"

using countingalloc::CountAllocations;

TEST (WendraxRealtime, CountingReallyCounts)
{
    // The counter sees an allocation made while counting (so a zero below means something).
    countingalloc::reset();
    {
        CountAllocations counting;
        auto* p = new std::vector<float> (100);
        delete p;
    }
    EXPECT_GE (countingalloc::counted(), 1);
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

    countingalloc::reset();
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

    EXPECT_EQ (countingalloc::counted(), 0);
}
