#include "shared/state/StateXml.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace StateXml
{
    bool isSafeToParse (const char* text, size_t numBytes)
    {
        int depth = 0;
        size_t i = 0;

        while (i < numBytes)
        {
            if (text[i] != '<')
            {
                ++i;
                continue;
            }

            if (i + 1 >= numBytes)
                return false;

            const char next = text[i + 1];

            if (next == '!')
                return false;

            if (next == '?')
            {
                // Processing instruction or XML declaration: skip to "?>".
                i += 2;
                while (i + 1 < numBytes && ! (text[i] == '?' && text[i + 1] == '>'))
                    ++i;
                i += 2;
                continue;
            }

            const bool closing = next == '/';
            char quote = 0;
            size_t j = i + 1;

            for (; j < numBytes; ++j)
            {
                const char c = text[j];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
            }

            if (j >= numBytes)
                return false;   // unterminated tag

            if (closing)
                --depth;
            else if (text[j - 1] != '/')
                ++depth;

            if (depth > maxNestingDepth)
                return false;

            i = j + 1;
        }

        return true;
    }

    std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes)
    {
        constexpr juce::uint32 magic = 0x21324356;   // JUCE's binary XML header

        if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxBlobBytes)
            return nullptr;

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != magic)
            return nullptr;

        const auto declared = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
        auto length = juce::jmin (declared, (size_t) sizeInBytes - 8);

        // The writer ends the text with a null terminator; stop there.
        if (const void* nul = std::memchr (bytes + 8, 0, length))
            length = (size_t) (static_cast<const char*> (nul) - (bytes + 8));

        if (length == 0 || ! isSafeToParse (bytes + 8, length))
            return nullptr;

        return juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) length));
    }

    bool parseInt (const juce::String& text, long long& result)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty())
            return false;

        const auto utf8 = trimmed.toStdString();
        errno = 0;
        char* end = nullptr;
        const auto value = std::strtoll (utf8.c_str(), &end, 10);

        if (errno == ERANGE || end == utf8.c_str() || *end != 0)
            return false;

        result = value;
        return true;
    }

    bool parseFiniteDouble (const juce::String& text, double& result)
    {
        // std::from_chars ignores the C locale (a host may have switched it to a decimal comma)
        // and reads the nearest double, so a written value comes back to the bit.
        const auto utf8 = text.trim().toStdString();
        const char* begin = utf8.data();
        const char* end = begin + utf8.size();
        if (end - begin > 1 && begin[0] == '+' && begin[1] != '-')
            ++begin;

        double value = 0.0;
        const auto [stop, error] = std::from_chars (begin, end, value);
        if (begin == end || error != std::errc() || stop != end || ! std::isfinite (value))
            return false;

        result = value;
        return true;
    }
}
