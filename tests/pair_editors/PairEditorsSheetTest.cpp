// Writes a review sheet of both editors next to the test program: Lumora alone, waiting, slave,
// master and bypassed; Tessik in its four LED states with in-flow dots; one editor at a UI scale
// of 1.25 shown through a parent component; both in views of a host's own shape; and Tessik
// under the host's own bypass.
#include "PairEditorsTestSupport.h"
#include "common/BuildPaths.h"

using namespace pairedtest;

namespace
{
    class PairEditorsSheet : public PairEditorsTest
    {
    protected:
        static constexpr int cell = 310, captionHeight = 18, margin = 10;
        // Two rows of cells (the 125 % editor reaches below the second), then the host views.
        static constexpr int hostRowY = 2 * (cell + captionHeight) + 90, hostViewSide = 392;
        juce::Image sheet { juce::Image::ARGB, 5 * cell + margin + 75,
                            hostRowY + captionHeight + hostViewSide + margin, true };
        juce::Graphics g { sheet };

        PairEditorsSheet() { g.fillAll (juce::Colours::white); }

        void place (const juce::Image& shot, int column, int row, const juce::String& caption)
        {
            placeAt (shot, margin + column * cell, margin + row * (cell + captionHeight), caption);
        }

        void placeAt (const juce::Image& shot, int x, int y, const juce::String& caption)
        {
            g.setColour (juce::Colours::black);
            g.setFont (13.0f);
            g.drawText (caption, x, y, juce::jmax (cell, shot.getWidth()), captionHeight - 4,
                        juce::Justification::centredLeft, false);
            g.drawImageAt (shot, x, y + captionHeight);
        }

        // Runs Lumora, then Tessik, for one block and lets the editor's dots run for `editorTicks`.
        template <typename Editor>
        void settle (Editor& editor, LumoraAudioProcessor& lumora, TessikAudioProcessor& tessik, int editorTicks)
        {
            block (lumora);
            block (tessik);
            for (int i = 0; i < editorTicks; ++i)
                editor.timerCallback();
        }
    };
}

TEST_F (PairEditorsSheet, WritesTheReviewImage)
{
    auto a = make<LumoraAudioProcessor>();
    auto tessik = make<TessikAudioProcessor>();
    setParam (*a, "gain", 4.5f);
    setParam (*tessik, "trim", -1.0f);

    // Row 1: Lumora.
    {
        auto editorA = open<LumoraAudioProcessorEditor> (*a);
        tick (*a);
        settle (*editorA, *a, *tessik, 30);
        place (paint (*editorA), 0, 0, "Lumora alone");

        setParam (*a, "bypass", 1.0f);
        settle (*editorA, *a, *tessik, 30);
        place (paint (*editorA), 4, 0, "Lumora bypassed");
        setParam (*a, "bypass", 0.0f);

        auto b = make<LumoraAudioProcessor>();
        moveTo (*b, 1);
        block (*b);   // its input shows on its meter
        ticks (5, *a, *b);
        auto editorB = open<LumoraAudioProcessorEditor> (*b);
        editorB->timerCallback();
        settle (*editorA, *a, *tessik, 30);
        place (paint (*editorA), 1, 0, "Lumora waiting (A)");

        // B turns slave and receives A's gain.
        a->requestMasterClaim();
        tick (*a, *b);
        block (*a);
        block (*b);
        tick (*a, *b);
        // In-flow dots wait about 2.3 s before their path; by now they run between the meter and the knob.
        for (int i = 0; i < 260; ++i)
            editorB->timerCallback();
        settle (*editorA, *a, *tessik, 30);
        place (paint (*editorB), 2, 0, "Lumora slave (B), in-flow dots");
        place (paint (*editorA), 3, 0, "Lumora master (A)");
    }

    // Row 2: Tessik in its four LED states, each just after the received gain changed.
    {
        auto editor = open<TessikAudioProcessorEditor> (*tessik);
        const struct { bool own, peer; float gain; const char* caption; } states[] = {
            { false, false, 7.0f, "Tessik running" },
            { true, false, 2.0f, "Tessik bypassed" },
            { false, true, -3.0f, "Lumora bypassed" },
            { true, true, 5.0f, "both bypassed" },
        };
        int column = 0;
        for (const auto& s : states)
        {
            setParam (*tessik, "bypass", s.own ? 1.0f : 0.0f);
            setParam (*a, "bypass", s.peer ? 1.0f : 0.0f);
            setParam (*a, "gain", s.gain);
            settle (*editor, *a, *tessik, 260);
            place (paint (*editor), column++, 1, s.caption);
        }
    }

    // An editor at a UI scale of 1.25 inside a parent, as a host window shows it: 375 x 375.
    {
        a->uiScale = 1.25f;
        a->isSpanish = true;
        setParam (*a, "bypass", 0.0f);
        juce::Component parent;
        parent.setSize (375, 375);
        auto editor = open<LumoraAudioProcessorEditor> (*a);
        parent.addAndMakeVisible (*editor);
        settle (*editor, *a, *tessik, 30);
        ASSERT_EQ (editor->getWidth(), 300);
        ASSERT_EQ (editor->getBoundsInParent().getWidth(), 375);
        place (paint (parent), 4, 1, "Lumora at 125 % (Spanish)");
    }

    // Views whose size the host set without asking (Ardour makes them at least 392 px wide): the
    // square design centred at the smaller side.
    {
        a->uiScale = 1.0f;
        a->isSpanish = false;
        setParam (*tessik, "bypass", 0.0f);
        auto lumoraEditor = open<LumoraAudioProcessorEditor> (*a);
        auto tessikEditor = open<TessikAudioProcessorEditor> (*tessik);
        lumoraEditor->setBounds (0, 0, hostViewSide, 300);
        tessikEditor->setBounds (0, 0, 300, hostViewSide);
        settle (*lumoraEditor, *a, *tessik, 30);
        settle (*tessikEditor, *a, *tessik, 30);
        placeAt (paint (*lumoraEditor), margin, hostRowY, "Lumora in a 392 x 300 view");
        placeAt (paint (*tessikEditor), margin + hostViewSide + margin, hostRowY, "Tessik in a 300 x 392 view");
    }

    // Tessik under the host's own bypass: it applies nothing and still shows what Lumora sends.
    {
        auto editor = open<TessikAudioProcessorEditor> (*tessik);
        block (*a);
        block (*tessik, 0.25f, true);
        for (int i = 0; i < 30; ++i)
            editor->timerCallback();
        placeAt (paint (*editor), 3 * margin + hostViewSide + 300, hostRowY, "Tessik bypassed by the host");
    }

    const auto file = buildPath (KV_PAIR_EDITORS_SHEET_PATH);
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
    EXPECT_TRUE (file.existsAsFile());
}
