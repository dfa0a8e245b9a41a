#pragma once

// The bus layouts each plug-in accepts, written once for the tests that ask the processors
// directly and for those that ask the built bundles through a host.
#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace BusLayoutRules
{
    using Set = juce::AudioChannelSet;

    // A proposed main input and main output (a disabled set: no such bus) and whether each
    // plug-in takes it. Wendrax: stereo out with an input of as many channels. Lumora: mono or
    // stereo out and an input that equals it. Tessik: mono or stereo out, any input.
    struct Rule
    {
        Set in, out;
        bool wendrax, lumora, tessik;
    };

    inline const std::vector<Rule>& rules()
    {
        const Set none, mono = Set::mono(), stereo = Set::stereo();
        static const std::vector<Rule> table {
            //  in                        out                   Wendrax Lumora Tessik
            { stereo,                     stereo,               true,   true,  true  },
            { Set::discreteChannels (2),  stereo,               true,   false, true  },   // any two channels
            { mono,                       stereo,               false,  false, true  },
            { none,                       stereo,               false,  false, true  },
            { mono,                       mono,                 false,  true,  true  },
            { stereo,                     mono,                 false,  false, true  },
            { none,                       mono,                 false,  false, true  },
            { Set::create7point1(),       mono,                 false,  false, true  },
            { Set::discreteChannels (8),  mono,                 false,  false, true  },
            { Set::discreteChannels (10), stereo,               false,  false, true  },
            { Set::create5point1(),       Set::create5point1(), false,  false, false },
            { Set::create5point1(),       stereo,               false,  false, true  },
            { stereo,                     Set::create5point1(), false,  false, false },
            { stereo,                     Set::quadraphonic(),  false,  false, false },
            { stereo,                     none,                 false,  false, false },
        };
        return table;
    }

    inline juce::AudioProcessor::BusesLayout layoutOf (const Rule& rule)
    {
        juce::AudioProcessor::BusesLayout layout;
        if (! rule.in.isDisabled())
            layout.inputBuses.add (rule.in);
        if (! rule.out.isDisabled())
            layout.outputBuses.add (rule.out);
        return layout;
    }

    inline std::string describe (const Rule& rule)
    {
        const auto name = [] (const Set& s) { return s.isDisabled() ? juce::String ("no bus") : s.getDescription(); };
        return (name (rule.in) + " -> " + name (rule.out)).toStdString();
    }
}
