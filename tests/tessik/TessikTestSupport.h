#pragma once

#include "gainpair/link/GainLinkChannel.h"
#include "gainpair/link/GainLinkRecord.h"
#include "gainpair/link/LinkLockFiles.h"
#include "gainpair/link/LinkPlatform.h"
#include "common/LinkRecordAccess.h"
#include "common/LinkTestEnvironment.h"
#include "gainpair/tessik/TessikAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tessiktest
{
    // A wall-clock reading far from 0, so that lock-file and record ages behave as in real life.
    constexpr juce::int64 startMs = 1'700'000'000'000;

    // The pair tests' block: 10 ms at 48 kHz.
    constexpr int blockSize = 480;

    inline float gainOf (float db) { return std::pow (10.0f, db * 0.05f); }

    // The link redirected to a private folder and record prefix, with a manual clock.
    class LinkFixture : public ::testing::Test
    {
    protected:
        LinkFixture() { env.useManualClock (startMs); }

        ScopedLinkTestEnvironment env;
    };

    // Sets a parameter by its plain value, as the host would.
    void setParameter (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& tree,
                       const char* id, float plainValue);

    // Runs one block of `numSamples` samples whose every channel holds `value`; returns the output.
    juce::AudioBuffer<float> processConstant (juce::AudioProcessor& processor, int numChannels,
                                              int numSamples, float value);

    // Runs blocks of the given size until `total` samples have gone through; returns channel 0
    // of the output (the input is `value` on every channel).
    std::vector<float> processSamples (juce::AudioProcessor& processor, int numChannels, int total,
                                       int blockSize, float value);

    // A view of the record of `id` mapped by the test itself, to plant values no Lumora writes.
    using linktest::RawRecord;

    // Plants a lock file named `name` in the folder of `id`, last written `ageMs` before now
    // (negative: in the future).
    juce::File plantLockFile (int id, const juce::String& name, juce::int64 ageMs);

    // The names of the files left in the folder of `id` (sorted).
    juce::StringArray lockFileNames (int id);

    // The lock file of the one Tessik instance under test, wherever it is: the only file named
    // after an instance id ("tessik_<ms>_<n>_<n>.lock", which no planted file is) in any link
    // folder. File() when there is none or more than one.
    juce::File instanceLockFile();
}
