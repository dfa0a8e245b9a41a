// The number at the start of a typed text: what JUCE's reader gives for every ordinary text, and
// the number a text means where JUCE's reader gives another.
#include "common/NumberTexts.h"
#include "shared/maths/NumberText.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
    constexpr double infinity = std::numeric_limits<double>::infinity();

    bool sameNumber (double a, double b)
    {
        return (std::isnan (a) && std::isnan (b)) || a == b;
    }
}

TEST (NumberText, OrdinaryTextsReadAsJuceReadsThem)
{
    const char* const texts[] = {
        "", "42", "-3.5", "+2", "  7", "\t-0.25dB", "\r\n 12", "6.0 dB", "2 kHz", "1.5k", "12abc", "abc",
        "-", "+", ".", "-.", ".5", "-.5", "5.", "007", "-0", "0.000123", "1000.00", "-99.9",
        "1e3", "1E-2", "2.5e+1x", "1e", "1e+", "1e-", "3e-x", "1.2.3", "1,5", "0x10", "--5", "+-5", "- 5", "5-",
        "12345678901234567", "0.1234567890123456", "1e309", "-2e400",
        "inf", "-inf", "+INF", "Infinity", "-infinite", "nan", "NaN", "-nan", "in", "na", "n", "i", "e5", "E",
    };

    for (const char* text : texts)
    {
        const double juce = juce::String (text).getDoubleValue();
        EXPECT_TRUE (sameNumber (NumberText::leadingNumber (text), juce))
            << '"' << text << "\": " << NumberText::leadingNumber (text) << ", JUCE " << juce;
    }
}

TEST (NumberText, LongFormsAndFarExponentsReadAsWhatTheyMean)
{
    const std::string zeros (400, '0');
    const struct { std::string text; double meaning; } cases[] = {
        // Where JUCE's reader gives another number, or none it can be sure of.
        { "0e400 dB", 0.0 },
        { "-1e-9999999999", -0.0 },
        { "9007199254740993.0000000000001 Hz", 9007199254740994.0 },   // just above a halfway point
        { "4e-320", 4e-320 },                                          // below a normal double
        { "1e308", 1e308 },                                            // MinGW's JUCE: 1.0000000000000006e308
        { "-1e-300", -1e-300 },                                        // MinGW's JUCE: -9.9999999999999936e-301
        { "0." + zeros + "1e401", 1.0 },
        // Beyond a double's range, and below it.
        { "1" + zeros, infinity },
        { "-0.001e99999999999x", -infinity },
        { "1e-400", 0.0 },
        { "3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288 },
    };

    for (const auto& c : cases)
    {
        const double v = NumberText::leadingNumber (c.text);
        EXPECT_EQ (v, c.meaning) << c.text;
        EXPECT_EQ (std::signbit (v), std::signbit (c.meaning)) << c.text;
    }

    for (const auto& n : NumberTexts::all())
    {
        const double v = NumberText::leadingNumber (n.text);
        EXPECT_EQ (v, n.meaning) << n.why;
        EXPECT_EQ (std::signbit (v), std::signbit (n.meaning)) << n.why;
    }
}
