// The pair as two host applications run it: Lumora's bundle in this process, Tessik's bundle
// in another (host_pair_child), both through JUCE's VST3 hosting, meeting only through the
// link's lock files and shared record in the user's application-data folder.
#include "HostFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST (PairHost, TessikInAnotherProcessCompensatesLumorasGain)
{
    ScopedPrivateLinkFolder linkFolder;
    auto lumora = loadThroughJuceHost (bundleFile (KV_BUNDLE_LUMORA), 48000.0, 480);
    ASSERT_NE (lumora, nullptr);
    lumora->prepareToPlay (48000.0, 480);

    auto* gain = parameterNamed (*lumora, "Gain");
    ASSERT_NE (gain, nullptr);
    gain->setValueNotifyingHost ((6.0f + 48.0f) / 96.0f);

    // Lumora's host plays on: every block publishes its gain with a fresh stamp.
    std::atomic<bool> playing { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;

        while (playing)
        {
            buffer.clear();
            lumora->processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    });

    // Tessik's host: a constant 0.5 comes out at 0.5 x -6 dB once it has found Lumora's gain,
    // and stays there (three reports in a row, 300 ms: no other Lumora writes the record).
    juce::ChildProcess tessik;
    ASSERT_TRUE (tessik.start (juce::StringArray { buildPath (KV_HOST_PAIR_CHILD).getFullPathName(),
                                                   bundleFile (KV_BUNDLE_TESSIK).getFullPathName(), "20" },
                               juce::ChildProcess::wantStdOut));

    const float expected = 0.5f * std::pow (10.0f, -6.0f / 20.0f);
    float last = -1.0f;
    int settled = 0;
    juce::String line;
    char c = 0;

    while (tessik.readProcessOutput (&c, 1) == 1)
    {
        if (c != '\n')
        {
            line += juce::String::charToString ((juce::juce_wchar) (unsigned char) c);
            continue;
        }

        if (line.startsWith ("level "))
        {
            last = line.fromFirstOccurrenceOf (" ", false, false).getFloatValue();
            settled = std::abs (last - expected) < 1.0e-4f ? settled + 1 : 0;
        }

        line.clear();

        if (settled == 3)
            break;
    }

    tessik.kill();
    playing = false;
    audio.join();

    EXPECT_EQ (settled, 3) << "Tessik's last output level " << last;
}
