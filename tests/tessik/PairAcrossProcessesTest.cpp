// Lumora in a child process, Tessik here: Tessik finds it, follows its gain, and keeps its last
// compensation after the child is killed.
#include "TessikTestSupport.h"
#include "common/BuildPaths.h"

#include "common/LinkTimerTestAccess.h"

#include <csignal>

using namespace tessiktest;

namespace
{
    // The child program, ended whatever happens to the test.
    class LumoraChild
    {
    public:
        LumoraChild (const ScopedLinkTestEnvironment& env, float gainDb)
            : commandFile (env.root().getChildFile ("lumora_child_commands.txt"))
        {
            started = process.start (juce::StringArray { buildPath (KV_PAIR_CHILD).getFullPathName(), env.root().getFullPathName(), env.prefix(),
                                                         juce::String (gainDb), commandFile.getFullPathName() },
                                     juce::ChildProcess::wantStdOut);
        }

        ~LumoraChild() { kill(); }

        bool isStarted() const { return started; }

        // The next line the child prints (empty when it has gone).
        juce::String readLine()
        {
            juce::String line;
            char c = 0;
            while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
                line += juce::String::charToString ((juce::juce_wchar) (unsigned char) c);
            return line;
        }

        // Waits for "<word> <value>" and returns the value.
        float expect (const juce::String& word)
        {
            for (;;)
            {
                const auto line = readLine();
                if (line.isEmpty())
                    return std::numeric_limits<float>::quiet_NaN();
                if (line.startsWith (word + " "))
                    return line.fromFirstOccurrenceOf (" ", false, false).getFloatValue();
            }
        }

        void send (const juce::String& command) { commandFile.replaceWithText (command); }

        void kill()
        {
            if (! started)
                return;
            process.kill();
            while (process.isRunning())
                juce::Thread::sleep (5);
            started = false;
        }

    private:
        juce::ChildProcess process;
        juce::File commandFile;
        bool started = false;
    };

    // The chain's input scaled by what the child's Lumora applies, then Tessik; the largest
    // deviation in dB of the output from the input over the last block.
    float runTessik (TessikAudioProcessor& tessik, float lumoraDb, int samples)
    {
        float worst = 0.0f;
        for (int done = 0; done < samples; done += blockSize)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int i = 0; i < blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, (0.3f + 0.2f * std::sin (0.01f * (float) (done + i))) * gainOf (lumoraDb));
            juce::MidiBuffer midi;
            tessik.processBlock (buffer, midi);

            worst = 0.0f;
            for (int i = 0; i < blockSize; ++i)
            {
                const float in = 0.3f + 0.2f * std::sin (0.01f * (float) (done + i));
                worst = std::max (worst, std::abs (20.0f * std::log10 (buffer.getSample (0, i) / in)));
            }
        }
        return worst;
    }

    class PairAcrossProcesses : public LinkFixture {};
}

TEST_F (PairAcrossProcesses, TessikFollowsALumoraInAnotherProcessAndOutlivesIt)
{
    env.useSystemClock();
    LumoraChild child (env, 6.0f);
    ASSERT_TRUE (child.isStarted());
    const float ready = child.expect ("ready");
    ASSERT_TRUE (std::isfinite (ready)) << "the child ended before it ran";
    const int childId = (int) ready;
    ASSERT_GE (childId, 1);
    float lumoraDb = child.expect ("settled");
    ASSERT_NEAR (lumoraDb, 6.0f, 0.001f);

    // Tessik takes the Link ID of the live Lumora and finds its record at once.
    TessikAudioProcessor tessik;
    ASSERT_EQ (tessik.getCurrentLinkId(), childId);
    tessik.prepareToPlay (48000.0, blockSize);
    EXPECT_LT (runTessik (tessik, lumoraDb, blockSize), 0.01f);

    // The child's gain moves: Tessik restores the level within one ramp.
    child.send ("gain -9");
    lumoraDb = child.expect ("settled");
    ASSERT_NEAR (lumoraDb, -9.0f, 0.001f);
    EXPECT_LT (runTessik (tessik, lumoraDb, 7200 + blockSize), 0.01f);
    EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), -9.0f);

    // The child writes nothing back: the total in the record is Tessik's.
    GainLinkChannel reader;
    ASSERT_TRUE (reader.open (childId));
    float total = 0.0f;
    ASSERT_TRUE (reader.readTotalApplied (total));
    EXPECT_FLOAT_EQ (total, 9.0f);

    // Killed without its destructor: the record ages and goes stale; Tessik keeps its view and
    // its last compensation.
    child.kill();
    const auto killedAt = LinkPlatform::nowMs();
    env.useManualClock (killedAt + 7000);
    LinkTimerTestAccess::tick (tessik);
    float gain = 0.0f;
    bool bypassed = false;
    EXPECT_FALSE (reader.readFresh (gain, bypassed));
    EXPECT_LT (runTessik (tessik, lumoraDb, 7200), 0.01f);
    EXPECT_FLOAT_EQ (tessik.getPeerGainDb(), -9.0f);
}
