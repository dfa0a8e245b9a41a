#pragma once

// Saved parameter values whose text JUCE's own number reader (Linux build) reads as another
// number than it means, with the number each means. While the parameter tree read the saved
// text itself, each ran at what JUCE read; typed into a knob, each ran there too. Every
// plug-in's state tests, the host test and the typed-text tests take these rows.
#include <vector>

namespace NumberTexts
{
    struct Case
    {
        const char* text;
        double meaning;
        const char* why;
    };

    inline const std::vector<Case>& all()
    {
        static const std::vector<Case> cases {
            { "0e400", 0.0, "a zero with an exponent past 308 (read as infinity: the top of the range)" },
            { "-0e400", -0.0, "the same, negative (read as minus infinity: the bottom of the range)" },
            { "0.0000000000000000001225e20", 12.25, "a long form (only eighteen digits read, zeros after the point counted: 0)" },
            { "0e9999999999", 0.0, "an exponent that overflows an int (undefined behaviour)" },
        };
        return cases;
    }
}
