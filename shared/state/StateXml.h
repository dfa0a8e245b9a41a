#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A saved state comes from the host's project file: outside input. JUCE's XML parser expands
// DTD entities, recurses once per nesting level, decodes UTF-8 leniently and loops for ever on
// some processing instructions, so these helpers screen a blob in JUCE's binary XML form before
// anything parses it: only the plain XML that JUCE's writer produces gets through.
namespace StateXml
{
    // Far above any real state (a real one is about ten kilobytes), and small enough that
    // the parser's cost for a hostile blob stays small.
    constexpr int maxBlobBytes = 512 * 1024;
    // Far deeper than any state the plug-ins write (three levels).
    constexpr int maxNestingDepth = 32;
    // Far more distinct attribute names than any state the plug-ins write (under forty). JUCE's
    // parser enters every name into its global string pool, a sorted array that moves all its
    // entries for each new name: 75000 new names in descending order took 12 s here, 4096 take
    // under 0.1 s.
    constexpr int maxAttributeNames = 4096;

    // True when the XML text may be handed to the parser: strict UTF-8 (StrictUtf8), then the
    // form the writer produces: the XML declaration at the very start or none, one root element
    // with nothing but white space around it, ASCII tag and attribute names, each attribute once
    // per element, quoted values without '<' or '>', references only of the forms the writer
    // writes (&amp; &lt; &gt; &quot; &apos; and character numbers), no other processing
    // instruction, no "<!" (DTD, entity declaration, comment, CDATA), no element nesting
    // deeper than maxNestingDepth and no more than maxAttributeNames distinct attribute names.
    bool isSafeToParse (const char* text, size_t numBytes);

    // Parses a blob written by juce::AudioProcessor::copyXmlToBinary after screening it.
    // Returns null for anything short, of the wrong magic number, oversized, or refused by
    // isSafeToParse. A declared length beyond the blob is cut at the blob's end.
    std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes);

    // The number readers of saved values. Each reads the whole text, with ASCII white space
    // around it, or nothing. JUCE's own number readers never see a saved value
    // (shared/maths/NumberText.h says why).

    // A whole decimal integer (sign allowed, no overflow).
    bool parseInt (const juce::String& text, long long& result);

    // A finite decimal number (NumberText::readDecimal): an optional sign, digits with an
    // optional point, an optional exponent; read to the nearest double, and as a zero of its sign
    // when it is too small for one. False for anything else: empty text, trailing junk, hexadecimal, "inf", "nan" and
    // numbers beyond a double's range.
    bool parseFiniteDouble (const juce::String& text, double& result);
}
