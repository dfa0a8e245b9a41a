// Screening of saved-state blobs before they reach JUCE's XML parser.
#include "shared/state/StateXml.h"
#include "shared/state/StrictUtf8.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "common/CommaDecimalLocale.h"
#include "common/HostileStates.h"
#include "common/NumberTexts.h"
#include "common/StateBlobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Builds `depth` opening tags followed by as many closing tags, so the nesting depth equals
    // the argument exactly: nested (3) gives "<a><a><a></a></a></a>", 21 characters, and nested
    // (0) gives an empty string.
    std::string nested (int depth)
    {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<a>";
        for (int i = 0; i < depth; ++i) s += "</a>";
        return s;
    }
}

// A round trip through JUCE's own writer: whatever copyXmlToBinary emits, escaped markup and a
// control character included, must come back from parseBinary equivalent to the element that was
// written.
TEST (StateXml, AcceptsWhatJuceWrites)
{
    // Everything the writer escapes: markup characters, line breaks and tabs, and every
    // character beyond ASCII (written as numbers), up to the last plane.
    const auto spanish = juce::String::fromUTF8 ("Configuraci\xc3\xb3n: a\xc3\xb1o, \xe2\x82\xac, \xf0\x9f\x8e\x9a\xf4\x8f\xbf\xbf");
    juce::XmlElement root ("Parameters");
    root.setAttribute ("editorWidth", 432);
    root.setAttribute ("note", spanish + " <&\"'>\n\t\x01");
    // Two thousand distinct attribute names on one element, so StateXml::maxAttributeNames must
    // leave room for at least these plus the five other names used here.
    for (int i = 0; i < 2000; ++i)
        root.setAttribute ("k" + juce::String (i), i);
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", "gainL");
    child->setAttribute ("value", "a > b");
    // A colon in an attribute name and a value that is not base64 must both come through as plain
    // attributes.
    child->setAttribute ("base64:blob", "not base64");
    root.createNewChildElement ("TEXT")->addTextElement (spanish + " <&>\n");
    juce::MemoryBlock blob;
    // The written text begins 8 bytes into the blob; the assertion below pins that it opens with a
    // declaration followed by a space before the root, which is the form the screen has to accept
    // from the writer.
    juce::AudioProcessor::copyXmlToBinary (root, blob);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <";
    ASSERT_EQ (std::string (static_cast<const char*> (blob.getData()) + 8, declaration.size()), declaration);

    auto parsed = StateXml::parseBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (parsed, nullptr);
    // With false as the second argument, attribute order counts as well, so the 2000 numbered
    // attributes must come back in the order they were written.
    EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
    // Pins the exact unescaped note, including the quote characters, the tab, the line break and
    // the \x01 control character.
    EXPECT_EQ (parsed->getStringAttribute ("note"), spanish + " <&\"'>\n\t\x01");
}

// Hand-written XML in forms JUCE's writer never produces; each must pass the screen and parse to a
// non-null element.
TEST (StateXml, AcceptsPlainXmlWrittenByOthers)
{
    // Text beyond ASCII as UTF-8 itself, single quotes, white space around the root and inside
    // tags, no declaration, character numbers in hexadecimal.
    const std::string texts[] = {
        "<Parameters languageSpanish=\"1\" note=\"Configuraci\xc3\xb3n \xe2\x82\xac \xf0\x9f\x8e\x9a\"/>",
        "\n <Parameters note='a&#x3C;b&#X3e;&#10;'>\n  <PARAM id = \"gainL\"\tvalue=\"-7.0\" />\n\xc3\xb1</Parameters >\n",
        "<?xml version=\"1.0\"?><r/>",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        const auto blob = StateBlobs::frame (text);
        EXPECT_NE (StateXml::parseBinary (blob.getData(), (int) blob.getSize()), nullptr);
    }
}

// Boundary cases: the first and last code point of each encoded length pass, while overlong forms,
// surrogates, values past U+10FFFF, impossible lead bytes, stray continuation bytes and sequences
// cut short fail.
TEST (StateXml, StrictUtf8)
{
    struct Case { const char* what; std::string bytes; bool valid; };
    const Case cases[] = {
        { "ASCII and NUL", std::string ("a\0b", 3), true },
        { "U+0080 and U+07FF", "\xc2\x80\xdf\xbf", true },
        { "U+0800 and U+D7FF", "\xe0\xa0\x80\xed\x9f\xbf", true },
        { "U+E000 and U+FFFF", "\xee\x80\x80\xef\xbf\xbf", true },
        { "U+10000 and U+10FFFF", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true },
        { "overlong '<'", "\xc0\xbc", false },
        { "overlong C1", "\xc1\xbf", false },
        { "overlong three bytes", "\xe0\x9f\xbf", false },
        { "overlong four bytes", "\xf0\x8f\xbf\xbf", false },
        { "high surrogate", "\xed\xa0\x80", false },
        { "low surrogate", "\xed\xbf\xbf", false },
        { "past U+10FFFF", "\xf4\x90\x80\x80", false },
        { "F5 lead", "\xf5\x80\x80\x80", false },
        { "FF", "\xff", false },
        { "lone continuation", "a\x80", false },
        { "cut short inside", "\xe2\x82" "a", false },
        { "cut short at the end", "a\xd8", false },
        { "four-byte cut short at the end", "\xf0\x9f\x8e", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The length comes from the std::string, so the NUL in the first case is checked as a byte
        // rather than ending the input.
        EXPECT_EQ (StrictUtf8::isValid (c.bytes.data(), c.bytes.size()), c.valid);
    }
}

// The screen alone (no parser runs, so that a state the parser would hang or crash on only
// fails the expectation).
TEST (StateXml, ScreenRefusesEveryWayThroughItOnceHad)
{
    // The text starts 8 bytes in and is measured up to the first NUL or the blob's end, whichever
    // comes first; std::find returns end when the blob holds no NUL.
    for (const auto& c : HostileStates::all ("Parameters", "gainL"))
    {
        SCOPED_TRACE (c.name);
        const auto* text = static_cast<const char*> (c.blob.getData()) + 8;
        const auto* end = text + c.blob.getSize() - 8;
        EXPECT_FALSE (StateXml::isSafeToParse (text, (size_t) (std::find (text, end, '\0') - text)));
    }
}

// Each case must give nullptr: forbidden constructs, broken structure, the size and depth limits,
// a damaged frame, and references outside the forms the screen allows.
TEST (StateXml, RefusesHostileOrBrokenBlobs)
{
    // The case name marks the entity declarations as what is refused; expanded, &b; here would
    // give only 100 characters.
    const std::string entityBomb = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>";

    struct Case { const char* what; juce::MemoryBlock blob; };
    // maxNestingDepth + 1 here, with exactly maxNestingDepth accepted in
    // DepthLimitAndDeclaredLength, pins the depth limit to a single level; the oversized value
    // alone is maxBlobBytes characters, so the tags around it push the blob over; "header only" is
    // 8 zero bytes with no text; "wrong magic" zeroes only the first byte of a well-formed frame.
    const Case cases[] = {
        { "entity declarations", StateBlobs::frame (entityBomb) },
        { "comment", StateBlobs::frame ("<r><!-- x --></r>") },
        { "deep nesting", StateBlobs::frame (nested (StateXml::maxNestingDepth + 1)) },
        { "very deep nesting", StateBlobs::frame (nested (200000)) },
        { "unterminated tag", StateBlobs::frame ("<r attr=\"x") },
        // Quotes where the parser does not honour them must not hide nesting from the count.
        { "quote in a closing tag", StateBlobs::frame ("<Parameters><c></c '>" + nested (200000) + "'>") },
        { "quote in place of an attribute", StateBlobs::frame ("<Parameters><c 'x>" + nested (200000) + "'>") },
        { "angle bracket in a value", StateBlobs::frame ("<r a=\"<b>\"/>") },
        { "oversized", StateBlobs::frame ("<r a=\"" + std::string ((size_t) StateXml::maxBlobBytes, 'x') + "\"/>") },
        { "wrong magic", [] { auto b = StateBlobs::frame ("<r/>"); static_cast<char*> (b.getData())[0] = 0; return b; }() },
        { "header only", juce::MemoryBlock (8, true) },
        { "CDATA", StateBlobs::frame ("<r><![CDATA[<a>]]></r>") },
        { "processing instruction inside", StateBlobs::frame ("<r><?x?></r>") },
        { "declaration not at the start", StateBlobs::frame (" <?xml version=\"1.0\"?><r/>") },
        { "byte-order mark", StateBlobs::frame ("\xef\xbb\xbf<r/>") },
        { "text before the root", StateBlobs::frame ("x<r/>") },
        { "a second root", StateBlobs::frame ("<r/><r/>") },
        { "a closing tag first", StateBlobs::frame ("</r><r/>") },
        { "an unclosed root", StateBlobs::frame ("<r>") },
        { "a name beyond ASCII", StateBlobs::frame ("<r\xc3\xb1/>") },
        { "a vertical tab in a tag", StateBlobs::frame ("<r\va=\"1\"/>") },
        { "a space after '<'", StateBlobs::frame ("< r/>") },
        { "a named reference in capitals", StateBlobs::frame ("<r a=\"&AMP;\"/>") },
        { "character number 0", StateBlobs::frame ("<r a=\"&#0;\"/>") },
        { "thirteen decimal digits", StateBlobs::frame ("<r a=\"&#0000000000065;\"/>") },
        { "nine hexadecimal digits", StateBlobs::frame ("<r a=\"&#x000000041;\"/>") },
        { "an undeclared entity", StateBlobs::frame ("<r>&x;</r>") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (StateXml::parseBinary (c.blob.getData(), (int) c.blob.getSize()), nullptr);
    }

    // A null data pointer with a positive size also yields nullptr.
    EXPECT_EQ (StateXml::parseBinary (nullptr, 100), nullptr);
}

TEST (StateXml, DepthLimitAndDeclaredLength)
{
    const auto atLimit = StateBlobs::frame (nested (StateXml::maxNestingDepth));
    EXPECT_NE (StateXml::parseBinary (atLimit.getData(), (int) atLimit.getSize()), nullptr);

    // A declared length far beyond the blob is cut at the blob's end.
    const auto huge = StateBlobs::frame ("<r x=\"1\"/>", 0xfffffff0u);
    auto parsed = StateXml::parseBinary (huge.getData(), (int) huge.getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getIntAttribute ("x"), 1);
}

// A distinct attribute name costs JUCE's parser an entry in its global string pool; a state
// names far fewer than the screen lets through, and names repeated over elements count once.
TEST (StateXml, AttributeNameLimit)
{
    // The names go on the root and every second one also goes on a child; repeats count once, so
    // the distinct total stays exactly `distinct`. For 4 the root gets n00004, n00003, n00002 and
    // n00001, and the child gets n00004 and n00002.
    auto stateWithNames = [] (int distinct)
    {
        juce::XmlElement root ("Parameters");
        auto* child = root.createNewChildElement ("PARAM");
        for (int i = 0; i < distinct; ++i)
        {
            // Descending, the order that moves the whole pool for every new name.
            const auto name = "n" + juce::String (distinct - i).paddedLeft ('0', 5);
            root.setAttribute (name, i);
            if (i % 2 == 0)
                child->setAttribute (name, i);
        }
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (root, blob);
        return blob;
    };

    // Exactly maxAttributeNames names pass and one more is refused, so the limit is inclusive.
    const auto atLimit = stateWithNames (StateXml::maxAttributeNames);
    EXPECT_NE (StateXml::parseBinary (atLimit.getData(), (int) atLimit.getSize()), nullptr);

    const auto beyond = stateWithNames (StateXml::maxAttributeNames + 1);
    EXPECT_EQ (StateXml::parseBinary (beyond.getData(), (int) beyond.getSize()), nullptr);
}

// Under a locale whose decimal separator is a comma, dotted texts must still read the same; the
// test is skipped where no such locale can be set up.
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
    // Each value is written with 17 significant digits, enough for any double, and must come back
    // exactly equal; 1.1f * 1.0 is the float's own value widened to a double, not 1.1.
    for (double x : { 0.1, 1.0 / 3.0, -48.000000000000007, 1.1f * 1.0, 6.02214076e23 })
    {
        double v = 0;
        ASSERT_TRUE (StateXml::parseFiniteDouble (juce::String (x, 17), v)) << x;
        EXPECT_EQ (v, x);
    }
}

// parseInt allows surrounding spaces and a sign, but refuses empty text, trailing characters, a
// decimal point, and values past the range of long long.
TEST (StateXml, NumberParsing)
{
    struct IntCase { const char* text; bool ok; long long value; };
    for (const auto& c : { IntCase { "42", true, 42 }, IntCase { " -7 ", true, -7 }, IntCase { "", false, 0 },
                           IntCase { "12x", false, 0 }, IntCase { "99999999999999999999999", false, 0 },
                           IntCase { "1.5", false, 0 } })
    {
        long long v = 0;
        EXPECT_EQ (StateXml::parseInt (c.text, v), c.ok) << c.text;
        // The value is checked only on success, because what v holds after a failure is not
        // pinned.
        if (c.ok) EXPECT_EQ (v, c.value) << c.text;
    }

    struct DoubleCase { const char* text; bool ok; double value; };
    // Surrounding white space, a plus sign and a missing digit on either side of the point are
    // accepted; nan, inf, hex, a comma, a lone or doubled sign, a dangling exponent and any
    // overflow are refused, while underflow reads as zero.
    for (const auto& c : { DoubleCase { "0.25", true, 0.25 }, DoubleCase { "-1e3", true, -1000.0 },
                           DoubleCase { "nan", false, 0 }, DoubleCase { "inf", false, 0 },
                           DoubleCase { "1e999", false, 0 }, DoubleCase { "abc", false, 0 },
                           DoubleCase { ".5", true, 0.5 }, DoubleCase { "2.", true, 2.0 }, DoubleCase { "1e", false, 0 },
                           DoubleCase { "0x10", false, 0 }, DoubleCase { "1,5", false, 0 }, DoubleCase { "-", false, 0 },
                           DoubleCase { "+-1", false, 0 }, DoubleCase { "-inf", false, 0 }, DoubleCase { "+nan", false, 0 },
                           DoubleCase { " \t12.5\r\n", true, 12.5 }, DoubleCase { "+12.5", true, 12.5 },
                           // Too small for a double: zero.
                           DoubleCase { "1e-400", true, 0.0 }, DoubleCase { "-0.000001e-999999999999", true, 0.0 },
                           // Beyond a double's range, however it is written.
                           DoubleCase { "1e400", false, 0 }, DoubleCase { "-0.001e99999999999", false, 0 },
                           DoubleCase { "123456789e301", false, 0 } })
    {
        double v = 0;
        EXPECT_EQ (StateXml::parseFiniteDouble (c.text, v), c.ok) << c.text;
        if (c.ok) EXPECT_DOUBLE_EQ (v, c.value) << c.text;
    }

    // What JUCE's own reader reads as other numbers.
    for (const auto& n : NumberTexts::all())
    {
        // v starts at 1.0 rather than 0, so a parse that left it untouched cannot pass for a
        // listed meaning of zero; the signbit check separates -0 from 0, which compare equal.
        double v = 1.0;
        ASSERT_TRUE (StateXml::parseFiniteDouble (n.text, v)) << n.why;
        EXPECT_EQ (v, n.meaning) << n.why;
        EXPECT_EQ (std::signbit (v), std::signbit (n.meaning)) << n.why;
    }
}
