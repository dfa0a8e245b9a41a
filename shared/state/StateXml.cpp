#include "shared/state/StateXml.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace StateXml
{
    namespace
    {
        bool isNameChar (char c) noexcept
        {
            const auto u = (unsigned char) c;
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.' || u >= 0x80;
        }

        bool isSpace (char c) noexcept
        {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n';
        }

        // Reads one tag from text[i] == '<' in the strict form the writer produces: a name, then
        // name="value" attributes whose values hold no '<' or '>' (the writer escapes them),
        // then '>' or "/>"; a closing tag is a name and '>'. Anything else is refused, so that the
        // depth counted here is the depth the parser will see.
        enum class Tag { opening, closing, empty, invalid };

        Tag readTag (const char* text, size_t numBytes, size_t& i) noexcept
        {
            auto at = [&] (size_t k) { return k < numBytes ? text[k] : '\0'; };
            size_t j = i + 1;
            const bool closing = at (j) == '/';
            if (closing)
                ++j;

            const size_t nameStart = j;
            while (j < numBytes && isNameChar (text[j]))
                ++j;
            if (j == nameStart)
                return Tag::invalid;

            if (closing)
            {
                while (isSpace (at (j)))
                    ++j;
                if (at (j) != '>')
                    return Tag::invalid;
                i = j + 1;
                return Tag::closing;
            }

            for (;;)
            {
                const bool spaced = isSpace (at (j));
                while (isSpace (at (j)))
                    ++j;

                if (at (j) == '>')
                {
                    i = j + 1;
                    return Tag::opening;
                }

                if (at (j) == '/' && at (j + 1) == '>')
                {
                    i = j + 2;
                    return Tag::empty;
                }

                if (! spaced || ! isNameChar (at (j)))
                    return Tag::invalid;

                while (j < numBytes && isNameChar (text[j]))
                    ++j;
                while (isSpace (at (j)))
                    ++j;
                if (at (j) != '=')
                    return Tag::invalid;
                ++j;
                while (isSpace (at (j)))
                    ++j;

                const char quote = at (j);
                if (quote != '"' && quote != '\'')
                    return Tag::invalid;

                for (++j; j < numBytes && text[j] != quote; ++j)
                    if (text[j] == '<' || text[j] == '>')
                        return Tag::invalid;

                if (j >= numBytes)
                    return Tag::invalid;
                ++j;
            }
        }
    }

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

            if (i + 1 < numBytes && text[i + 1] == '?')
            {
                // Processing instruction or XML declaration: skip to "?>".
                i += 2;
                while (i + 1 < numBytes && ! (text[i] == '?' && text[i + 1] == '>'))
                    ++i;
                if (i + 1 >= numBytes)
                    return false;
                i += 2;
                continue;
            }

            switch (readTag (text, numBytes, i))
            {
                case Tag::opening:
                    if (++depth > maxNestingDepth)
                        return false;
                    break;
                case Tag::closing:
                    --depth;
                    break;
                case Tag::empty:
                    break;
                case Tag::invalid:
                    return false;   // also "<!": declarations, comments and CDATA
            }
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
