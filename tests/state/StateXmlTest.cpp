// Screening of saved-state blobs before they reach JUCE's XML parser.
#include "shared/state/StateXml.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "common/CommaDecimalLocale.h"

#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock blobOfText (const std::string& text, juce::uint32 declaredLength)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) declaredLength);
        out.write (text.data(), text.size());
        out.writeByte (0);
        out.flush();
        return block;
    }

    juce::MemoryBlock blobOfText (const std::string& text)
    {
        return blobOfText (text, (juce::uint32) text.size() + 1);
    }

    std::string nested (int depth)
    {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<a>";
        for (int i = 0; i < depth; ++i) s += "</a>";
        return s;
    }
}

TEST (StateXml, AcceptsWhatJuceWrites)
{
    juce::XmlElement root ("Parameters");
    root.setAttribute ("editorWidth", 432);
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", "gainL");
    child->setAttribute ("value", "a > b");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (root, blob);

    auto parsed = StateXml::parseBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
}

TEST (StateXml, RefusesHostileOrBrokenBlobs)
{
    const std::string entityBomb = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>";

    struct Case { const char* what; juce::MemoryBlock blob; };
    const Case cases[] = {
        { "entity declarations", blobOfText (entityBomb) },
        { "comment", blobOfText ("<r><!-- x --></r>") },
        { "deep nesting", blobOfText (nested (StateXml::maxNestingDepth + 1)) },
        { "very deep nesting", blobOfText (nested (200000)) },
        { "unterminated tag", blobOfText ("<r attr=\"x") },
        // Quotes where the parser does not honour them must not hide nesting from the count.
        { "quote in a closing tag", blobOfText ("<Parameters><c></c '>" + nested (200000) + "'>") },
        { "quote in place of an attribute", blobOfText ("<Parameters><c 'x>" + nested (200000) + "'>") },
        { "angle bracket in a value", blobOfText ("<r a=\"<b>\"/>") },
        { "oversized", blobOfText ("<r a=\"" + std::string ((size_t) StateXml::maxBlobBytes, 'x') + "\"/>") },
        { "wrong magic", [] { auto b = blobOfText ("<r/>"); static_cast<char*> (b.getData())[0] = 0; return b; }() },
        { "header only", juce::MemoryBlock (8, true) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (StateXml::parseBinary (c.blob.getData(), (int) c.blob.getSize()), nullptr);
    }

    EXPECT_EQ (StateXml::parseBinary (nullptr, 100), nullptr);
}

TEST (StateXml, DepthLimitAndDeclaredLength)
{
    const auto atLimit = blobOfText (nested (StateXml::maxNestingDepth));
    EXPECT_NE (StateXml::parseBinary (atLimit.getData(), (int) atLimit.getSize()), nullptr);

    // A declared length far beyond the blob is cut at the blob's end.
    const auto huge = blobOfText ("<r x=\"1\"/>", 0xfffffff0u);
    auto parsed = StateXml::parseBinary (huge.getData(), (int) huge.getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getIntAttribute ("x"), 1);
}

TEST (StateXml, NumbersDoNotDependOnTheLocale)
{
    CommaDecimalLocale locale;
    if (! locale.ready())
        GTEST_SKIP() << "no locale with a decimal comma can be built here";

    double v = 0;
    EXPECT_TRUE (StateXml::parseFiniteDouble ("0.25", v));
    EXPECT_DOUBLE_EQ (v, 0.25);
    EXPECT_TRUE (StateXml::parseFiniteDouble ("-1.5e2", v));
    EXPECT_DOUBLE_EQ (v, -150.0);
}

TEST (StateXml, WrittenNumbersComeBackToTheBit)
{
    for (double x : { 0.1, 1.0 / 3.0, -48.000000000000007, 1.1f * 1.0, 6.02214076e23 })
    {
        double v = 0;
        ASSERT_TRUE (StateXml::parseFiniteDouble (juce::String (x, 17), v)) << x;
        EXPECT_EQ (v, x);
    }
}

TEST (StateXml, NumberParsing)
{
    struct IntCase { const char* text; bool ok; long long value; };
    for (const auto& c : { IntCase { "42", true, 42 }, IntCase { " -7 ", true, -7 }, IntCase { "", false, 0 },
                           IntCase { "12x", false, 0 }, IntCase { "99999999999999999999999", false, 0 },
                           IntCase { "1.5", false, 0 } })
    {
        long long v = 0;
        EXPECT_EQ (StateXml::parseInt (c.text, v), c.ok) << c.text;
        if (c.ok) EXPECT_EQ (v, c.value) << c.text;
    }

    struct DoubleCase { const char* text; bool ok; double value; };
    for (const auto& c : { DoubleCase { "0.25", true, 0.25 }, DoubleCase { "-1e3", true, -1000.0 },
                           DoubleCase { "nan", false, 0 }, DoubleCase { "inf", false, 0 },
                           DoubleCase { "1e999", false, 0 }, DoubleCase { "abc", false, 0 },
                           DoubleCase { ".5", true, 0.5 }, DoubleCase { "2.", true, 2.0 }, DoubleCase { "1e", false, 0 },
                           DoubleCase { "0x10", false, 0 }, DoubleCase { "1,5", false, 0 }, DoubleCase { "-", false, 0 } })
    {
        double v = 0;
        EXPECT_EQ (StateXml::parseFiniteDouble (c.text, v), c.ok) << c.text;
        if (c.ok) EXPECT_DOUBLE_EQ (v, c.value) << c.text;
    }
}
