#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>

// Numbers in text from outside: a saved value, or what a user types into a value box. JUCE's own
// number reader reads some of these as other numbers (an exponent past 308 as infinity even after
// a zero; of a long form only the first eighteen digits, zeros after the point counted) and
// overflows an int on a long exponent. Here std::from_chars reads the digits: to the nearest
// double, whatever the C locale (a host may have switched it to a decimal comma), and on any
// length of digits or exponent.
namespace NumberText
{
    // White space around a number: ASCII's, whatever the host's locale says of other characters.
    constexpr bool isBlank (char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

    constexpr bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    namespace detail
    {
        // Of a decimal number (without its sign) that lies beyond a double's range: whether it
        // lies above it rather than below. Its first significant digit's place, plus its
        // exponent, is far from zero either way (above 308, or below -323).
        inline bool isAboveDoubleRange (std::string_view s) noexcept
        {
            constexpr long long limit = 1000000000;   // far beyond both ends, far from overflow
            long long place = 0;
            bool significant = false;
            std::size_t i = 0;

            for (; i < s.size() && isDigit (s[i]); ++i)
                if ((significant = significant || s[i] != '0'))
                    place = std::min (place + 1, limit);

            if (i < s.size() && s[i] == '.')
                for (++i; i < s.size() && isDigit (s[i]) && ! significant; ++i)
                    if (! (significant = s[i] != '0'))
                        place = std::max (place - 1, -limit);

            while (i < s.size() && isDigit (s[i]))
                ++i;

            long long exponent = 0;
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
            {
                const bool negative = ++i < s.size() && s[i] == '-';
                if (i < s.size() && (s[i] == '-' || s[i] == '+'))
                    ++i;
                for (; i < s.size() && isDigit (s[i]); ++i)
                    exponent = std::min (exponent * 10 + (s[i] - '0'), limit);
                if (negative)
                    exponent = -exponent;
            }

            return place + exponent > 0;
        }
    }

    struct Decimal
    {
        double value = 0.0;
        std::size_t length = 0;   // characters it took; 0 when the text starts with no number
    };

    // The decimal number at the very start of `text`: an optional sign, digits with an optional
    // point, an optional exponent (of "1e" or "1e+" only the "1"). Read to the nearest double;
    // beyond a double's range as an infinity of its sign, too small for one as a zero of its sign.
    inline Decimal readDecimal (std::string_view text) noexcept
    {
        const bool negative = ! text.empty() && text.front() == '-';
        const std::size_t sign = (! text.empty() && (negative || text.front() == '+')) ? 1 : 0;
        const auto digits = text.substr (sign);

        // Only a digit or a point may follow the sign: from_chars would also read "inf" and
        // "nan", and after a '+' a second sign.
        if (digits.empty() || ! (isDigit (digits.front()) || digits.front() == '.'))
            return {};

        double value = 0.0;
        const auto [stop, error] = std::from_chars (digits.data(), digits.data() + digits.size(), value);
        const auto length = (std::size_t) (stop - digits.data());

        if (error == std::errc::result_out_of_range)
            value = detail::isAboveDoubleRange (digits.substr (0, length)) ? std::numeric_limits<double>::infinity() : 0.0;
        else if (error != std::errc())
            return {};   // a point without digits

        return { negative ? -value : value, sign + length };
    }

    // The number at the start of a text a user typed, 0 when it starts with none: white space,
    // then a decimal number (readDecimal), or after an optional sign "inf" or "nan" in any letter
    // case (an infinity of that sign, not-a-number); whatever follows is not read. Ordinary texts
    // ("6", "-3.5 dB", "2k", "abc", "-inf") read as juce::String::getDoubleValue reads them.
    inline double leadingNumber (std::string_view text) noexcept
    {
        while (! text.empty() && isBlank (text.front()))
            text.remove_prefix (1);

        if (const auto number = readDecimal (text); number.length > 0)
            return number.value;

        const bool negative = ! text.empty() && text.front() == '-';
        if (! text.empty() && (negative || text.front() == '+'))
            text.remove_prefix (1);

        const auto startsWith = [text] (std::string_view lowerCaseWord)
        {
            if (text.size() < lowerCaseWord.size())
                return false;
            for (std::size_t i = 0; i < lowerCaseWord.size(); ++i)
                if ((text[i] | 0x20) != lowerCaseWord[i])
                    return false;
            return true;
        };

        if (startsWith ("inf"))
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        if (startsWith ("nan"))
            return std::numeric_limits<double>::quiet_NaN();
        return 0.0;
    }
}
