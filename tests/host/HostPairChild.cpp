// The second host of the pair's host-level test: loads a bundle (Tessik's) through JUCE's VST3
// hosting in a process of its own, as a second host application would, and processes a
// constant 0.5 in real time.
//   host_pair_child <bundle> <seconds> [<parameter name> <normalised value>]...
// Sets the parameters named, then prints "level <last output sample>" after every tenth block
// of 480 samples at 48 kHz, and ends after the given time (or when its parent kills it).
// Started by hand with Lumora's bundle it is also the user's DAW that a test run may meet.
#include "HostLoading.h"

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0)
        return 100;

    juce::ScopedJuceInitialiser_GUI juceInit;
    auto plugin = loadThroughJuceHost (juce::File (juce::String::fromUTF8 (argv[1])), 48000.0, 480);

    if (plugin == nullptr)
        return 101;

    for (int i = 3; i + 1 < argc; i += 2)
    {
        auto* parameter = parameterNamed (*plugin, juce::String::fromUTF8 (argv[i]));
        if (parameter == nullptr)
            return 102;

        parameter->setValueNotifyingHost (juce::String (argv[i + 1]).getFloatValue());
    }

    plugin->prepareToPlay (48000.0, 480);
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (1000 * std::atoi (argv[2]));

    for (int block = 1; juce::Time::getMillisecondCounter() < end; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 480);

        plugin->processBlock (buffer, midi);

        if (block % 10 == 0)
        {
            std::printf ("level %.6f\n", (double) buffer.getSample (0, 479));
            std::fflush (stdout);
        }

        // The plug-in's timers run on this message thread while the block's 10 ms pass.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    plugin->releaseResources();
    return 0;
}
