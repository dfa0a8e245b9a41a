#include "shared/state/StateXml.h"

#include "shared/maths/NumberText.h"
#include "shared/state/StrictUtf8.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace StateXml
{
    namespace
    {
        // Names are taken in ASCII only: the parser's idea of a name character beyond ASCII
        // depends on the host's locale, and none of our names needs more.
        bool isNameChar (char c) noexcept
        {
            const auto u = (unsigned char) c;
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        }

        bool isSpace (char c) noexcept
        {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n';
        }

        bool startsWith (const char* text, size_t numBytes, size_t i, std::string_view prefix) noexcept
        {
            return numBytes - i >= prefix.size() && std::memcmp (text + i, prefix.data(), prefix.size()) == 0;
        }

        // Reads one reference from text[i] == '&' in a form the writer produces and the parser
        // reads to the same ';': a named one of the five, or a character number (at most the
        // digits the parser reads) of a character that exists. The parser resolves anything
        // else by searching for the next ';' wherever it lies, or by skipping what follows.
        bool readReference (const char* text, size_t numBytes, size_t& i) noexcept
        {
            for (std::string_view named : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            {
                if (startsWith (text, numBytes, i, named))
                {
                    i += named.size();
                    return true;
                }
            }

            size_t j = i + 1;
            if (j >= numBytes || text[j] != '#')
                return false;

            const bool hex = ++j < numBytes && (text[j] == 'x' || text[j] == 'X');
            if (hex)
                ++j;

            const size_t maxDigits = hex ? 8 : 12;
            size_t digits = 0;
            unsigned long long value = 0;

            for (; j < numBytes; ++j)
            {
                const char c = text[j];
                int digit = -1;
                if (c >= '0' && c <= '9')             digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;

                if (digit < 0)
                    break;
                if (++digits > maxDigits)
                    return false;
                value = value * (hex ? 16u : 10u) + (unsigned) digit;
            }

            if (digits == 0 || j >= numBytes || text[j] != ';')
                return false;

            if (value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
                return false;

            i = j + 1;
            return true;
        }

        // Reads one tag from text[i] == '<' in the strict form the writer produces: a name, then
        // name="value" attributes, each name once, whose values hold no '<' or '>' (the writer
        // escapes them) and only references readReference takes, then '>' or "/>"; a closing tag
        // is a name and '>'. Anything else is refused, so that the structure seen here is the
        // structure the parser will see.
        enum class Tag { opening, closing, empty, invalid };

        class TagReader
        {
        public:
            Tag read (const char* text, size_t numBytes, size_t& i)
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

                names.clear();

                for (;;)
                {
                    const bool spaced = isSpace (at (j));
                    while (isSpace (at (j)))
                        ++j;

                    if (at (j) == '>' || (at (j) == '/' && at (j + 1) == '>'))
                    {
                        if (hasRepeatedName())
                            return Tag::invalid;

                        const bool empty = at (j) == '/';
                        i = j + (empty ? 2 : 1);
                        return empty ? Tag::empty : Tag::opening;
                    }

                    if (! spaced || ! isNameChar (at (j)))
                        return Tag::invalid;

                    const size_t attributeStart = j;
                    while (j < numBytes && isNameChar (text[j]))
                        ++j;
                    names.emplace_back (text + attributeStart, j - attributeStart);

                    if (distinctNames.insert (names.back()).second
                         && distinctNames.size() > (size_t) maxAttributeNames)
                        return Tag::invalid;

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

                    for (++j; j < numBytes && text[j] != quote;)
                    {
                        if (text[j] == '<' || text[j] == '>')
                            return Tag::invalid;

                        if (text[j] != '&')
                            ++j;
                        else if (! readReference (text, numBytes, j))
                            return Tag::invalid;
                    }

                    if (j >= numBytes)
                        return Tag::invalid;
                    ++j;
                }
            }

        private:
            // A repeated attribute would be read once by one reader and again by another (an
            // element's first value, a value tree's last). A value tree also takes "base64:x"
            // as the property x.
            bool hasRepeatedName()
            {
                for (auto& name : names)
                    if (name.substr (0, 7) == "base64:")
                        name.remove_prefix (7);

                std::sort (names.begin(), names.end());
                return std::adjacent_find (names.begin(), names.end()) != names.end();
            }

            std::vector<std::string_view> names;          // of the tag being read
            std::set<std::string_view> distinctNames;     // of every tag so far
        };
    }

    bool isSafeToParse (const char* text, size_t numBytes)
    {
        if (! StrictUtf8::isValid (text, numBytes))
            return false;

        size_t i = 0;

        // The writer's XML declaration, only at the very start. The parser skips any "<?...?>"
        // wherever it skips white space, and one followed by text inside an element makes it
        // loop for ever, so no other processing instruction is taken.
        if (startsWith (text, numBytes, 0, "<?xml") && numBytes > 5 && isSpace (text[5]))
        {
            const auto end = std::string_view (text, numBytes).find ("?>", 5);
            if (end == std::string_view::npos)
                return false;
            i = end + 2;
        }

        TagReader tags;
        int depth = 0;
        bool rootDone = false;

        while (i < numBytes)
        {
            const char c = text[i];

            // Outside the root element only white space.
            if (depth == 0 && c != '<')
            {
                if (! isSpace (c))
                    return false;
                ++i;
                continue;
            }

            if (c == '&')
            {
                if (! readReference (text, numBytes, i))
                    return false;
                continue;
            }

            if (c != '<')
            {
                ++i;
                continue;
            }

            if (rootDone)
                return false;   // a second root, or anything else after the first

            switch (tags.read (text, numBytes, i))
            {
                case Tag::opening:
                    if (++depth > maxNestingDepth)
                        return false;
                    break;
                case Tag::closing:
                    if (depth == 0)
                        return false;
                    rootDone = --depth == 0;
                    break;
                case Tag::empty:
                    rootDone = depth == 0;
                    break;
                case Tag::invalid:
                    return false;   // also "<!" (declarations, comments, CDATA) and "<?"
            }
        }

        return rootDone;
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

    namespace
    {
        std::string_view trimmed (std::string_view s) noexcept
        {
            while (! s.empty() && NumberText::isBlank (s.front())) s.remove_prefix (1);
            while (! s.empty() && NumberText::isBlank (s.back()))  s.remove_suffix (1);
            return s;
        }
    }

    bool parseInt (const juce::String& text, long long& result)
    {
        const auto utf8 = std::string (trimmed (text.toStdString()));
        if (utf8.empty())
            return false;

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
        const auto utf8 = text.toStdString();
        const auto whole = trimmed (utf8);
        const auto number = NumberText::readDecimal (whole);

        if (number.length == 0 || number.length != whole.size() || ! std::isfinite (number.value))
            return false;

        result = number.value;
        return true;
    }
}
