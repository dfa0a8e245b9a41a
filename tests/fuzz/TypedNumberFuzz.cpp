// A text typed into a knob's value editor, or handed to a float parameter by the host: the number
// read (NumberText::leadingNumber) is the number the text starts with, as the C library reads it,
// and reading it is never undefined behaviour.
#include "FuzzSupport.h"

#include "shared/maths/NumberText.h"
#include "shared/state/StrictUtf8.h"

#include <cstring>

namespace
{
    // What a typed text means: the number at its start as strtod reads it in the C locale (white
    // space, an optional sign, then decimal digits with a point and an exponent, or "inf",
    // "infinity" or "nan"), but decimal only: where strtod would read "0x1p3" as hexadecimal,
    // the text's number is the "0".
    double meaning (const std::string& s)
    {
        const auto start = s.find_first_not_of (" \t\n\v\f\r");
        if (start == std::string::npos)
            return 0.0;

        const auto digits = start + ((s[start] == '-' || s[start] == '+') ? 1 : 0);
        if (s.size() > digits + 1 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X'))
            return s[start] == '-' ? -0.0 : 0.0;

        return std::strtod (s.c_str(), nullptr);
    }

    bool same (double a, double b)
    {
        return (std::isnan (a) && std::isnan (b)) || (a == b && std::signbit (a) == std::signbit (b));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const bool cLocale = std::setlocale (LC_ALL, "C") != nullptr;
    fuzz::check (cLocale, "the C locale cannot be selected");

    // What a text editor can hold: UTF-8 without NUL.
    const auto* bytes = reinterpret_cast<const char*> (data);
    if (std::memchr (bytes, 0, size) != nullptr || ! StrictUtf8::isValid (bytes, size))
        return 0;

    const auto text = juce::String::fromUTF8 (bytes, (int) size);
    const double read = NumberText::leadingNumber (text.toRawUTF8());
    const double meant = meaning (text.toStdString());
    if (! same (read, meant))
        std::fprintf (stderr, "\"%s\": read %.17g, means %.17g\n", text.toRawUTF8(), read, meant);
    fuzz::check (same (read, meant), "the number read is not the number the text starts with");

    return 0;
}
