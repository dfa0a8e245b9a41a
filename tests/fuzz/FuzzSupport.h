#pragma once

// What the fuzz targets share. Each target is an LLVMFuzzerTestOneInput: built with libFuzzer by
// scripts/fuzz, and with ReplayMain.cpp in the test build, where ctest runs it over its corpus.
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz
{
    // A property every input must keep. A broken one ends the run as a crash does, so that
    // libFuzzer keeps the input and a replay fails.
    inline void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "fuzz property broken: %s\n", what);
            std::abort();
        }
    }

    // JUCE set up once for the whole run, on the thread that runs the inputs, and never shut
    // down: at exit the order of static destructors would tear its singletons down under it.
    inline void initialiseJuce()
    {
        static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (juce);
    }

    inline juce::MemoryBlock saveState (juce::AudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // True when both processors run every parameter at the same value: what one saved, the
    // other loaded, so that a value run but not saved (or saved but not run) shows. Values, not
    // bytes: the parameter tree writes a value back into the state only when the parameter
    // changes, so a value the parameter rounds on loading (a bypass of "0.4") is saved as it
    // came, and another instance saves what its own history leaves there. And a mapped
    // parameter's value written as text does not always map back to the same 32-bit value (a
    // frequency's logarithmic mapping may move it by an ulp or two, once): that much is the
    // same value.
    inline bool runTheSameParameters (juce::AudioProcessor& a, juce::AudioProcessor& b)
    {
        const auto& pa = a.getParameters();
        const auto& pb = b.getParameters();
        if (pa.size() != pb.size())
            return false;

        for (int i = 0; i < pa.size(); ++i)
        {
            if (std::abs (pa[i]->getValue() - pb[i]->getValue()) > 1.0e-6f)
            {
                std::fprintf (stderr, "parameter %s: %.9g and %.9g\n", pa[i]->getName (64).toRawUTF8(),
                              (double) pa[i]->getValue(), (double) pb[i]->getValue());
                return false;
            }
        }
        return true;
    }

    // One block of `value` on both channels through the processor; true when every sample that
    // comes out is a finite number no louder than `maxGain` times the input.
    inline bool processesFinite (juce::AudioProcessor& p, float value, float maxGain)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, 64);

        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                if (! std::isfinite (buffer.getSample (ch, i)) || std::abs (buffer.getSample (ch, i)) > std::abs (value) * maxGain)
                    return false;
        return true;
    }
}
