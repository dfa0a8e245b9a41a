// A Lumora instance in a process of its own, for the tests that run the pair across processes.
//   tessik_pair_child <link root folder> <record-name prefix> <gain dB> <command file>
// It processes blocks as a host would, prints "ready <Link ID>" once it runs and
// "settled <dB>" once a gain change has ramped through, and takes "gain <dB>" or
// "bypass <0|1>" from the command file. It ends when its parent goes away (Windows: when the
// parent's link root folder is gone, which the test removes when it ends).
#include "gainpair/link/LinkPlatform.h"
#include "gainpair/lumora/LumoraAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace
{
   #if JUCE_WINDOWS
    struct Parent
    {
        juce::File root;
        bool isAlive() const { return root.isDirectory(); }
    };
   #else
    struct Parent
    {
        juce::File root;
        pid_t pid = ::getppid();
        bool isAlive() const { return ::getppid() == pid; }
    };
   #endif

    void setParameter (LumoraAudioProcessor& lumora, const char* id, float plain)
    {
        if (auto* p = lumora.parameters.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void say (const juce::String& line)
    {
        std::printf ("%s\n", line.toRawUTF8());
        std::fflush (stdout);
    }
}

int main (int argc, char** argv)
{
    if (argc != 5)
        return 2;

    const Parent parent { juce::File (juce::String::fromUTF8 (argv[1])) };
    juce::ScopedJuceInitialiser_GUI juceInit;

    LinkPlatform::overrideRootFolder (parent.root);
    LinkPlatform::setRecordNamePrefix (juce::String::fromUTF8 (argv[2]));
    const juce::File commands (juce::String::fromUTF8 (argv[4]));

    {
        LumoraAudioProcessor lumora;
        setParameter (lumora, "gain", (float) std::atof (argv[3]));
        lumora.prepareToPlay (48000.0, 480);
        say ("ready " + juce::String ((int) lumora.parameters.getRawParameterValue ("linkID")->load()));

        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        int samplesSinceChange = 0;
        bool reported = false;

        while (parent.isAlive())
        {
            // The message loop runs the processor's own 100 ms link timer between blocks.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 480);
            lumora.processBlock (buffer, midi);
            samplesSinceChange += 480;

            if (! reported && samplesSinceChange > 7200 + 480)
            {
                say ("settled " + juce::String (20.0 * std::log10 (buffer.getSample (0, 479) / 0.25), 4));
                reported = true;
            }

            if (commands.existsAsFile())
            {
                const auto words = juce::StringArray::fromTokens (commands.loadFileAsString(), true);
                commands.deleteFile();

                if (words.size() == 2 && (words[0] == "gain" || words[0] == "bypass"))
                {
                    setParameter (lumora, words[0].toRawUTF8(), words[1].getFloatValue());
                    samplesSinceChange = 0;
                    reported = false;
                }
            }
        }
    }

    return 0;
}
