// What hosts do to the pair's open editors, for both editors: a project loaded while the editor is
// open, a view size the editor would not take itself, and the keyboard (no control takes its
// focus).
#include "PairEditorsTestSupport.h"

#include "gainpair/editor/PairColours.h"
#include "common/TooltipWindows.h"

using namespace pairedtest;

namespace
{
    class PairEditorsHost : public PairEditorsTest
    {
    protected:
        // A Lumora first, so that the Tessik finds its Link ID; both with their editors at 300.
        std::unique_ptr<LumoraAudioProcessor> lumora = make<LumoraAudioProcessor>();
        std::unique_ptr<TessikAudioProcessor> tessik = make<TessikAudioProcessor>();

        // Runs `check` on a newly opened editor of each plug-in, with its processor.
        template <typename Check>
        void forBothEditors (Check&& check)
        {
            {
                SCOPED_TRACE ("Lumora");
                auto editor = open<LumoraAudioProcessorEditor> (*lumora);
                check (*editor, *lumora);
            }
            {
                SCOPED_TRACE ("Tessik");
                auto editor = open<TessikAudioProcessorEditor> (*tessik);
                check (*editor, *tessik);
            }
        }
    };

    struct Settings
    {
        bool spanish, tooltips, hold;
        int width;
    };

    // The processor's state with these settings, handed back to it as a host loads a project.
    void loadState (juce::AudioProcessor& p, const Settings& s)
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        ASSERT_NE (xml, nullptr);
        xml->setAttribute ("isSpanish", s.spanish ? 1 : 0);
        xml->setAttribute ("tooltipsOn", s.tooltips ? 1 : 0);
        xml->setAttribute ("meterHold", s.hold ? 1 : 0);
        xml->setAttribute ("editorWidth", s.width);
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    Settings savedSettings (juce::AudioProcessor& p)
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        return { xml->getIntAttribute ("isSpanish") != 0, xml->getIntAttribute ("tooltipsOn") != 0,
                 xml->getIntAttribute ("meterHold") != 0, xml->getIntAttribute ("editorWidth") };
    }

    // Every component inside the editor, at any depth.
    void collectDescendants (juce::Component& parent, std::vector<juce::Component*>& out)
    {
        for (auto* c : parent.getChildren())
        {
            out.push_back (c);
            collectDescendants (*c, out);
        }
    }

    juce::String describe (juce::Component& c)
    {
        return c.getComponentID().isNotEmpty() ? c.getComponentID() : c.getName() + " (" + typeid (c).name() + ")";
    }
}

TEST_F (PairEditorsHost, AnOpenEditorFollowsALoadedStateWithinATickAndWritesNothingBack)
{
    // From the defaults to everything changed and back; each load is shown after one tick.
    const Settings loads[] = {
        { true, true, true, 450 },
        { false, false, false, 300 },
        { true, false, true, 620 },
    };

    forBothEditors ([&] (auto& e, auto& p)
    {
        e.timerCallback();

        for (const auto& s : loads)
        {
            SCOPED_TRACE (juce::String (s.width) + (s.spanish ? " Spanish" : " English"));
            loadState (p, s);
            e.timerCallback();

            EXPECT_EQ (textOf (e, "compensationCaptionLabel"), s.spanish ? "Compensacion:" : "Compensation:");
            EXPECT_EQ (child<juce::ComboBox> (e, "linkIdBox").getTooltip(),
                       s.spanish ? "Enlaza todos los plugins con el mismo ID" : "Connect all plugins with the same ID");
            EXPECT_EQ (tooltipWindowsOf (e).size(), s.tooltips ? 1u : 0u);
            EXPECT_EQ (child<KestrovanMeter> (e, "meter").isHoldMode(), s.hold);
            EXPECT_EQ (e.getWidth(), s.width);
            EXPECT_EQ (e.getHeight(), s.width);

            // The project keeps what it brought: the editor wrote nothing of its own over it.
            for (int i = 0; i < 3; ++i)
                e.timerCallback();
            const auto saved = savedSettings (p);
            EXPECT_EQ (saved.spanish, s.spanish);
            EXPECT_EQ (saved.tooltips, s.tooltips);
            EXPECT_EQ (saved.hold, s.hold);
            EXPECT_EQ (saved.width, s.width);
            EXPECT_EQ (p.editorWidth.load(), s.width);
        }

        // The user's own changes after a load still reach the project.
        e.setLanguage (false);
        e.setTooltipsEnabled (true);
        e.setSize (500, 500);
        const auto saved = savedSettings (p);
        EXPECT_FALSE (saved.spanish);
        EXPECT_TRUE (saved.tooltips);
        EXPECT_EQ (saved.width, 500);
    });
}

TEST_F (PairEditorsHost, NoControlOfEitherEditorTakesKeyboardFocus)
{
    forBothEditors ([&] (auto& e, auto&)
    {
        e.timerCallback();

        // Also with the meter's settings panel open (alt + right click on the meter).
        for (const bool panelOpen : { false, true })
        {
            SCOPED_TRACE (panelOpen ? "meter settings open" : "meter settings closed");
            if (panelOpen)
            {
                auto& meter = child (e, "meter");
                const juce::ModifierKeys mods (juce::ModifierKeys::altModifier | juce::ModifierKeys::rightButtonModifier);
                meter.mouseDown (mouseEvent (meter, { 10.0f, 10.0f }, mods));
                meter.mouseUp (mouseEvent (meter, { 10.0f, 10.0f }, juce::ModifierKeys::altModifier));
            }

            std::vector<juce::Component*> all;
            collectDescendants (e, all);
            ASSERT_GT (all.size(), (size_t) 15);
            for (auto* c : all)
                EXPECT_FALSE (c->getWantsKeyboardFocus()) << describe (*c);

            // The traversal that Tab and a click into the window follow finds nothing.
            juce::KeyboardFocusTraverser traverser;
            EXPECT_EQ (traverser.getDefaultComponent (&e), nullptr);
            EXPECT_TRUE (traverser.getAllComponents (&e).empty());
        }
    });
}

TEST_F (PairEditorsHost, AHostsViewSizeGetsTheSquareDesignCentredAndIsNotSaved)
{
    // Ardour makes a view at least as wide as its toolbar (392 px) without asking; other hosts
    // may give a size outside the limits. The square takes the smaller side, centred, and only a
    // side the editor could take itself is saved.
    const struct { int width, height, savedWidth; } cases[] = {
        { 392, 300, 300 },
        { 300, 392, 300 },
        { 820, 700, 700 },
        { 500, 451, 451 },
        { 250, 250, 300 },
        { 900, 900, 700 },
    };

    forBothEditors ([&] (auto& e, auto& p)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));

            // As JUCE's VST3 wrapper applies the host's size: without the constrainer.
            e.setBounds (0, 0, c.width, c.height);
            EXPECT_EQ (e.getWidth(), c.width);
            EXPECT_EQ (e.getHeight(), c.height);
            EXPECT_EQ (p.editorWidth.load(), c.savedWidth);

            // Opened again, the editor takes the saved side.
            {
                std::remove_reference_t<decltype (e)> reopened (p);
                EXPECT_EQ (reopened.getWidth(), c.savedWidth);
                EXPECT_EQ (reopened.getHeight(), c.savedWidth);
            }

            const int side = std::min (c.width, c.height);
            const auto square = juce::Rectangle<int> ((c.width - side) / 2, (c.height - side) / 2, side, side);
            const auto shot = paint (e);

            // Every control lies inside the square (the UI-scale zone aside: it lies outside the
            // editor by design).
            for (auto* child : e.getChildren())
                if (child->isVisible() && child->getComponentID().isNotEmpty())
                    EXPECT_TRUE (square.contains (child->getBounds())) << describe (*child);

            // The host's extra space around the square is plain.
            if (square.getX() > 0)
                EXPECT_EQ (shot.getPixelAt (square.getX() / 2, c.height / 2), PairColours::hostMargin);
            if (square.getY() > 0)
                EXPECT_EQ (shot.getPixelAt (c.width / 2, square.getY() / 2), PairColours::hostMargin);

            // The square holds the design as an editor of that side paints it, pixel for pixel
            // but for the renderer's anti-aliasing of a few edges (the corner resizer stays in the
            // view's own corner).
            if (side >= PairLayout::minSize && side <= PairLayout::maxSize)
            {
                const auto resizerIn = [] (juce::Component& editor)
                {
                    for (auto* child : editor.getChildren())
                        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
                            return child->getBounds();
                    return juce::Rectangle<int>();
                };
                const auto shotResizer = resizerIn (e);
                e.setBounds (0, 0, side, side);
                const auto designed = paint (e);
                const auto designedResizer = resizerIn (e);
                int different = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x)
                    {
                        const auto inShot = square.getPosition() + juce::Point<int> (x, y);
                        if (! designedResizer.contains (x, y) && ! shotResizer.contains (inShot))
                            different += near (shot.getPixelAt (inShot.x, inShot.y), designed.getPixelAt (x, y), 8) ? 0 : 1;
                    }
                EXPECT_EQ (different, 0);
            }
        }
    });
}
