// Wendrax's help texts: eleven paragraphs, the same shape in both languages.
#include "wendrax/editor/WendraxHelpText.h"

#include <gtest/gtest.h>

namespace
{
    // Drops the text's final newline first, so the last paragraph does not keep it. Each blank
    // line between paragraphs then becomes one '|' to split on. For example, "A\nB\n\nC\n" gives
    // "A\nB" and "C".
    juce::StringArray paragraphsOf (const juce::String& text)
    {
        // Paragraphs are separated by one empty line; '|' appears in neither text.
        return juce::StringArray::fromTokens (text.dropLastCharacters (1).replace ("\n\n", "|"), "|", {});
    }
}

TEST (WendraxHelpText, ParagraphsAndLinesMatchBetweenLanguages)
{
    const auto en = WendraxHelpText::english();
    const auto es = WendraxHelpText::spanish();

    for (const auto& text : { en, es })
    {
        EXPECT_TRUE (text.endsWith ("Kestrovane - Wendrax v2.0.0\n"));
        EXPECT_FALSE (text.endsWith ("\n\n"));
        EXPECT_FALSE (text.contains ("\n\n\n"));
        EXPECT_TRUE (text.startsWith ("Wendrax\n"));
        // Only ASCII letters, digits, space and these punctuation marks are allowed. So neither
        // text holds accented letters or the '|' that paragraphsOf splits on.
        EXPECT_TRUE (text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 +-=>()/.,:\n"));
    }

    const auto pEn = paragraphsOf (en);
    const auto pEs = paragraphsOf (es);
    ASSERT_EQ (pEn.size(), 11);
    ASSERT_EQ (pEs.size(), 11);

    // Line count of each of the eleven paragraphs, the same for both languages.
    const int lines[] = { 2, 9, 5, 3, 4, 2, 4, 7, 7, 3, 1 };

    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE (i + 1);
        EXPECT_EQ (juce::StringArray::fromLines (pEn[i]).size(), lines[i]);
        EXPECT_EQ (juce::StringArray::fromLines (pEs[i]).size(), lines[i]);
    }

    // The second paragraph's first line is its heading, the one line expected to differ in
    // wording.
    EXPECT_EQ (pEn[1].upToFirstOccurrenceOf ("\n", false, false), "Shortcuts");
    EXPECT_EQ (pEs[1].upToFirstOccurrenceOf ("\n", false, false), "Atajos");
}
