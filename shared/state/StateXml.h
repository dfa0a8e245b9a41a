#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A saved state comes from the host's project file: outside input. JUCE's XML parser expands
// DTD entities and recurses once per nesting level, so a hostile blob could exhaust memory or
// the stack. These helpers screen a blob in JUCE's binary XML form before anything parses it.
namespace StateXml
{
    // Far above any real state (a real one is about ten kilobytes), and small enough that
    // the parser's cost for a hostile blob stays small.
    constexpr int maxBlobBytes = 512 * 1024;
    // Far deeper than any state the plug-ins write (three levels).
    constexpr int maxNestingDepth = 32;

    // True when the XML text may be handed to the parser: tags in the plain form the writer
    // produces (no "<!" declarations, CDATA or comments; quoted attribute values without '<' or
    // '>'), and no element nesting deeper than maxNestingDepth.
    bool isSafeToParse (const char* text, size_t numBytes);

    // Parses a blob written by juce::AudioProcessor::copyXmlToBinary after screening it.
    // Returns null for anything short, of the wrong magic number, oversized, or refused by
    // isSafeToParse. A declared length beyond the blob is cut at the blob's end.
    std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes);

    // Parses a whole decimal integer; false for anything else (sign allowed, no overflow).
    bool parseInt (const juce::String& text, long long& result);

    // Parses a finite decimal number; false for empty text, trailing junk, NaN or infinities.
    bool parseFiniteDouble (const juce::String& text, double& result);
}
