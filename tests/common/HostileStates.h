#pragma once

// Saved states that once got through the state screen in front of JUCE's XML parser, one row per
// way through, built for any plug-in's root tag and one of its parameters. Each comes in the
// binary XML framing a host hands back (StateBlobs.h) and must be refused whole, with nothing
// changed. Every plug-in's hostile-state table and the host tests take these rows.
#include <juce_core/juce_core.h>
#include "common/StateBlobs.h"

#include <string>
#include <vector>

namespace HostileStates
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock blob;
    };

    inline std::string repeated (const std::string& s, int times)
    {
        std::string result;
        result.reserve (s.size() * (size_t) times);
        for (int i = 0; i < times; ++i)
            result += s;
        return result;
    }

    // `root` is the plug-in's root tag, `param` the id of one of its parameters; "5.0" and
    // "-7.0" lie in the range of every parameter these are built for.
    inline std::vector<Case> all (const std::string& root, const std::string& param)
    {
        using StateBlobs::frame, StateBlobs::cutOff;
        const std::string open = "<" + root + ">", close = "</" + root + ">";
        const std::string paramWith = "<PARAM id=\"" + param + "\" value=";
        const std::string lt = "\xc0\xbc", gt = "\xc0\xbe";   // overlong forms of '<' and '>'

        return {
            // JUCE's parser stops advancing at a processing instruction followed by text.
            { "processing instruction followed by text", frame (open + paramWith + "\"-7.0\"/><?x?>a" + close) },

            // The lenient decoder reads these as "<a>": 100000 open elements overflow the stack.
            { "overlong '<' and '>' nest elements", frame (repeated (lt + "a" + gt, 100000)) },

            // A DTD behind an overlong '<' is honoured: the value loads as the entity's.
            { "overlong '<' opens a DTD", frame (lt + "!DOCTYPE r [" + lt + "!ENTITY x \"5.0\"" + gt + "]" + gt
                                                 + open + paramWith + "\"&x;\"/>" + close) },

            // A lead byte at the very end: the parser steps over it and the terminator after it
            // and reads on past the end of its text (AddressSanitizer shows it); after the root
            // element, where the parser never looks, the state loaded.
            { "a sequence cut short at the end", cutOff (open + paramWith + "\"5.0\"/>\xd8") },
            { "a sequence cut short after the root", cutOff (open + paramWith + "\"5.0\"/>" + close + "\xd8") },

            // An element's first value is read, a value tree keeps the last (and takes a
            // "base64:" attribute as the property it names).
            { "a repeated attribute", frame (open + paramWith + "\"-7.0\" value=\"5.0\"/>" + close) },
            { "a repeated attribute in base64 form", frame (open + paramWith + "\"-7.0\" base64:value=\""
                                                          + juce::MemoryBlock ("5.0", 3).toBase64Encoding().toStdString()
                                                          + "\"/>" + close) },

            // References the parser reads to another end than the writer's form: each swallows
            // a closing tag (or a quote and a closing tag), so that the parser nests deeper and
            // deeper while the tags look balanced (or, closed at the end, loads it all).
            { "a character number without its semicolon", frame (open + repeated ("<a>&#x</a>", 40000) + close) },
            { "a quote inside a character number", frame (open + repeated ("<a v=\"&#1\"></a>;\">", 20000)
                                                          + repeated ("</a>", 20000) + close) },
            { "an undeclared entity spanning a closing tag", frame (open + repeated ("<a>&</a>;", 40000) + close) },

            // The writer writes every character it decodes; these it could not decode again.
            { "a surrogate by number", frame (open + paramWith + "\"5.0\" note=\"&#xD800;\"/>" + close) },
            { "a character number past U+10FFFF", frame (open + paramWith + "\"5.0\" note=\"&#1114112;\"/>" + close) },
        };
    }
}
